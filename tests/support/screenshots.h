#pragma once

#include <QString>

// Where a test saves the screenshot named name: a folder of the build tree
// (CMake gives it), made when missing, to be looked at, never compared.
QString screenshotPath(const QString &name);
