/*
 * Turns a scanned layout into a verdict, and a verdict into the words that say why a file cannot
 * be shown. One table of English sources serves both texts: reason() translates them,
 * reasonForLog() keeps them as they are and adds the failure's detail.
 */
#include "sessionfilepeek.h"

#include "sessionfilelayout.h"

SessionFilePeek SessionFilePeek::of(const std::optional<SessionFileLayout> &layout)
{
    SessionFilePeek peek;
    if (!layout) {
        peek.verdict = Verdict::NotASession;
        return peek;
    }
    peek.pointCount = layout->pointCount;
    // A cut file with 0 points gets CutBeforeFirstPoint and cannot be shown; with 5 it gets
    // CutShort and can.
    if (layout->pointCount == 0)
        peek.verdict = layout->isCut() ? Verdict::CutBeforeFirstPoint : Verdict::NoPoint;
    else
        peek.verdict = layout->isCut() ? Verdict::CutShort : Verdict::Whole;
    return peek;
}

const char *SessionFilePeek::reasonSource() const
{
    switch (verdict) {
    case Verdict::Whole:
    case Verdict::CutShort:
        return nullptr;
    case Verdict::CutBeforeFirstPoint:
        return QT_TR_NOOP("it ends before its first point.");
    case Verdict::NoPoint:
        return QT_TR_NOOP("it holds no recorded point.");
    case Verdict::NotASession:
        return QT_TR_NOOP("it is not a session file.");
    case Verdict::CannotOpen:
        return QT_TR_NOOP("it cannot be opened (%1).");
    case Verdict::CannotRead:
        return QT_TR_NOOP("its recording cannot be read.");
    case Verdict::Busy:
        return QT_TR_NOOP("another program is using it; try again.");
    case Verdict::Unfinished:
        return QT_TR_NOOP("it is damaged: an unfinished change could not be undone.");
    }
    // Reached only by a value outside the enumerators, each of which has its case above.
    return nullptr;
}

// Must stay true for exactly the verdicts whose text holds %1.
bool SessionFilePeek::reasonTakesError() const
{
    return verdict == Verdict::CannotOpen;
}

QString SessionFilePeek::reason() const
{
    const char *source = reasonSource();
    if (!source)
        return {};
    return reasonTakesError() ? tr(source).arg(failure.text()) : tr(source);
}

QString SessionFilePeek::reasonForLog() const
{
    const char *source = reasonSource();
    if (!source)
        return {};
    // For Unfinished the full stop is cut off and put back after the detail: "undone." becomes
    // "undone (detail)."
    const QString text = QString::fromLatin1(source);
    if (reasonTakesError())
        return text.arg(failure.detail);
    // Why it is damaged, in the system's words.
    if (verdict == Verdict::Unfinished && !failure.detail.isEmpty())
        return text.chopped(1) + QStringLiteral(" (%1).").arg(failure.detail);
    return text;
}
