#include "BenchSupport.h"

#include <QApplication>
#include <QDir>

namespace quillory::bench {

void initHermeticEnvironment(int& argc, char** argv) {
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillory-bench-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);  // documents and widgets need fonts
}

const QStringList& proseWords() {
    static const QStringList words = {
        QStringLiteral("the"),       QStringLiteral("café"),    QStringLiteral("“quiet”"),
        QStringLiteral("lantern"),   QStringLiteral("—"),       QStringLiteral("naïve"),
        QStringLiteral("river’s"),   QStringLiteral("edge"),    QStringLiteral("whisper"),
        QStringLiteral("of"),        QStringLiteral("morning"), QStringLiteral("Élodie"),
        QStringLiteral("and"),       QStringLiteral("stone"),   QStringLiteral("walls"),
        QStringLiteral("remembered")};
    return words;
}

}  // namespace quillory::bench
