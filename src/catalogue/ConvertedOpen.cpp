// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ConvertedOpen.h"

#include "platform/Platform.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Encoding.h"

namespace kestrin {

namespace {

// Recognises the encoding of a file's bytes and, when it is not CP932, builds a question that
// names the path and encoding, then converts the bytes in place if the answer is yes.
// OfferConvertedOpen asks the user, while answerConvertedOpen takes the answer as a parameter.
// This fixed ending of the question also serves isConvertedOpenQuestion as its mark.
const char16_t kQuestionEnd[] = u"で保存されています。\nShift-JISに変換して開きますか？";

QString questionText(const QString& path, TextEncoding encoding) {
    return u'「' + path + QStringLiteral("」は") + encodingName(encoding) +
           QString::fromUtf16(kQuestionEnd);
}

} // namespace

QString answerConvertedOpen(const QString& path, QByteArray& bytes, bool convert) {
    const TextEncoding encoding =
        recogniseEncoding(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (encoding == TextEncoding::Cp932)
        return QString();
    if (convert)
        bytes = toCp932(std::move(bytes), encoding).bytes;
    // Uses the encoding found before the conversion, so the question names what the file held on
    // disk.
    return questionText(path, encoding);
}

bool OfferConvertedOpen(Program& p, const QString& path, QByteArray& bytes) {
    const TextEncoding encoding =
        recogniseEncoding(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (encoding == TextEncoding::Cp932)
        return false;
    const Answer a = ask(p.platform, questionText(path, encoding), Answer::No);
    if (a != Answer::Yes)
        return false;
    bytes = toCp932(std::move(bytes), encoding).bytes;
    return true;
}

bool isConvertedOpenQuestion(const MessageBox& box) {
    // Only the ending is compared, because the path and encoding name in front vary.
    return box.buttons == Buttons::YesNo && box.text.endsWith(QString::fromUtf16(kQuestionEnd));
}

} // namespace kestrin
