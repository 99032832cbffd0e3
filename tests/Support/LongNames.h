#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <string>

#include "Support/FitCheck.h"
#include "Support/TestSupport.h"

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

// `view` shown at `size`: what it paints cuts at least one text short, and shows each cut one whole on
// hover (`what` names the case in a failure).
inline void expectCutTextsWholeOnHover(QWidget& view, QSize size, const std::string& what) {
    view.resize(size);
    view.show();
    drainEvents();
    const int elidedBefore = paintedTally().elided;
    EXPECT_EQ(paintedTextProblems(&view), QStringList()) << what;
    EXPECT_GT(paintedTally().elided, elidedBefore) << what << ": nothing was cut";
}

}  // namespace quillory::test
