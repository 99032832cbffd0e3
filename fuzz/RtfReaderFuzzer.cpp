// libFuzzer target for the RTF codec: stored scene text comes from imported libraries and is untrusted.
// Besides crashes it checks that the plain-text path and the formatted reading agree, and that what the
// writer makes of a read document reads back to the same characters.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"
#include "Platform/SceneText.h"

using namespace quillory;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // QTextDocument needs a GUI application for fonts; libFuzzer's own arguments are kept from Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "RtfReaderFuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto plain = RtfReader::plainText(bytes);
    const auto doc = RtfReader::read(bytes);
    if (bool(plain) != bool(doc)) std::abort();
    if (doc) {
        if (SceneText::documentText(*doc) != *plain) std::abort();
        const auto again = RtfReader::plainText(RtfWriter::write(*doc));
        if (!again || *again != *plain) std::abort();
    }
    // The same bytes as stored text: Base64 checking and the prefix rule.
    (void)SceneText::plainText(QString::fromLatin1(bytes));
    return 0;
}
