// Paths as the file system spells them: bytes, which need not be UTF-8. A
// name shown with replacement marks (bytes that are not UTF-8) is taken back
// to the one entry of its folder that shows so.
#pragma once

#include <QByteArray>
#include <QString>

// `path` with "." parts, ".." parts and doubled slashes taken out, its bytes
// kept as they are.
QByteArray CleanPathBytes(const QByteArray& path);
// The path up to its last slash: the folder a path names its entry in.
QByteArray FolderPartOf(const QByteArray& path);
// Whether `path` leads to a folder now (links followed).
bool IsFolderPath(const QByteArray& path);
// Whether anything is at `path` (links followed).
bool ExistsAtPath(const QByteArray& path);
// The bytes of a name typed or picked in `folder`: a name that starts with a
// slash stands alone, any other goes below `folder`. Each part shown with
// replacement marks becomes the bytes of the one entry that shows so, where
// exactly one does; every other part is UTF-8.
QByteArray PathOfTypedName(const QByteArray& folder, const QString& typed);
// The path as shown to a person: UTF-8, with replacement marks for bytes
// that are not.
QString ShownPath(const QByteArray& path);
