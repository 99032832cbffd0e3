#pragma once

#include <QStringList>

namespace quillory::test {

// Names a writer may give that no narrow card or row holds on one line: many words, one word of 60
// letters, and words of scripts whose letters carry marks.
inline QStringList longNames() {
    return {
        QStringLiteral("Ysolde Marchetti-Varga, Keeper of the Ninth Lantern's Logbook"),
        QStringLiteral("Harbourmasterslanternkeepersguildarchivesofthenorthernreachs"),
        QStringLiteral("สมเด็จพระเจ้าตากสินมหาราชแห่งกรุงธนบุรีผู้กอบกู้เอกราชของชาติ"),
        QStringLiteral("सीता राम चन्द्र वाल्मीकि रामायण अयोध्या कांड की नायिका"),
    };
}

}  // namespace quillory::test
