/*
 * Turns the outcome of a save into a sentence: one switch picks the English source text, which is
 * then either translated for the rider or kept in English for the log.
 */
#include "sessionfilesave.h"

const char *SessionFileSave::reasonSource() const
{
    switch (outcome) {
    case Outcome::Saved:
        return nullptr;
    case Outcome::Changed:
        return QT_TR_NOOP("it was changed meanwhile; try again.");
    case Outcome::Replaced:
        return QT_TR_NOOP("another file now has its name; show it again.");
    case Outcome::ReadOnly:
        return QT_TR_NOOP("it is read-only.");
    case Outcome::Busy:
        return QT_TR_NOOP("another program is using it; try again.");
    case Outcome::Damaged:
        return QT_TR_NOOP("it is damaged.");
    case Outcome::Failed:
        return cause == FileFailure::Kind::None ? QT_TR_NOOP("it cannot be written.")
                                                : QT_TR_NOOP("it cannot be written (%1).");
    }
    return nullptr;
}

QString SessionFileSave::reason() const
{
    const char *source = reasonSource();
    if (!source)
        return {};
    // Must stay the same test as the one that picks the Failed text, or the rider would see a bare
    // %1.
    return outcome == Outcome::Failed && cause != FileFailure::Kind::None
               ? tr(source).arg(FileFailure{cause, {}}.text())
               : tr(source);
}

QString SessionFileSave::reasonForLog() const
{
    const char *source = reasonSource();
    if (!source)
        return {};
    // Goes by error, not cause, and returns here, so the Failed text with its %1 never reaches the
    // last return.
    if (outcome == Outcome::Failed)
        return error.isEmpty() ? QStringLiteral("it cannot be written.")
                               : QStringLiteral("it cannot be written (%1).").arg(error);
    // An error of "cut short" gives "it is damaged (cut short)."
    if (outcome == Outcome::Damaged && !error.isEmpty())
        return QStringLiteral("it is damaged (%1).").arg(error);
    return QString::fromLatin1(source);
}
