#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where the sources name a resource, and whether the program's resources hold
// it.
struct ResourceReference
{
    QString file; // relative to the source tree
    int line = 0;
    QString path; // ":/..."
};

// Every resource path named in the code, forms, resource lists, style sheets
// and pages below the folders of the source tree: ":/..." and "qrc:/..."
// after a quote, a tag's end or an opening parenthesis.
QList<ResourceReference> resourceReferences(const QString &root, const QStringList &folders);

// What is wrong with a resource path; empty when it opens as what it names: a
// folder (a path ending with "/"), an image that reads, a file with bytes. A
// path with "%1" in it is built at run time: some number in its place must
// name a resource.
QString resourceFault(const QString &path);

// The references and their faults, one line each, for a test's message.
QStringList resourceFaults(const QList<ResourceReference> &references);
