#pragma once

#include <QString>
#include <QStringView>

namespace quillory::Graphemes {

// User-perceived characters: an emoji sequence or a letter with its combining marks counts once.
qsizetype count(QStringView text);

// The first `n` user-perceived characters of `text` (all of it when shorter).
QString prefix(const QString& text, qsizetype n);

// The last `n` user-perceived characters of `text` (all of it when shorter).
QString suffix(const QString& text, qsizetype n);

}  // namespace quillory::Graphemes
