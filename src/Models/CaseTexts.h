#pragma once

#include <QString>
#include <cstddef>

#include "Models/Enumerations.h"

namespace quillory {

// A text per case, given in declaration order: `caseText(s, {"Planted", "Paid Off", "Abandoned"})`.
template <RawEnum E, std::size_t N>
QString caseText(E value, const char* const (&texts)[N]) {
    const auto& cases = EnumTraits<E>::cases();
    Q_ASSERT(cases.size() == N);
    for (std::size_t i = 0; i < N; ++i)
        if (cases[i].first == value) return QString::fromUtf8(texts[i]);
    return QString();
}

}  // namespace quillory
