/*
 * Keeps one installed translator and sends each text through it, giving the text as written when
 * none is installed. fillIn puts values into a pattern after translation, and systemErrorText
 * turns an errno value into translated words.
 */
#include "game/Translation.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace kesuramo {
namespace {

// The translator is a function-local static, so it exists at first use whatever the order of
// static initialization.
TextTranslator& installedTranslator() {
    static TextTranslator translator;
    return translator;
}

} // namespace

void setTextTranslator(TextTranslator translator) {
    installedTranslator() = std::move(translator);
}

std::string translate(const char* context, const char* text) {
    const TextTranslator& translator = installedTranslator();
    // An empty std::function tests false, so the written text comes back unchanged.
    return translator ? translator(context, text) : std::string(text);
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> given(values);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A marker needs a digit after '%' that has a given value. With two values, "%3" stays as
        // written, and so does a trailing '%'.
        const bool marker = pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
                            pattern[i + 1] <= '9' && std::size_t(pattern[i + 1] - '1') < given.size();
        if (!marker) {
            text += pattern[i];
            continue;
        }
        text += given[std::size_t(pattern[i + 1] - '1')];
        // Skipping the digit means an inserted value is never scanned again: pattern "%1!" with
        // value "%2" gives "%2!".
        ++i;
    }
    return text;
}

std::string systemErrorText(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return translate("SystemError", "アクセスが許可されていません");
    case EROFS:
        return translate("SystemError", "読み取り専用のファイルシステムです");
    case ENOSPC:
    case EDQUOT:
        return translate("SystemError", "ディスクに空きがありません");
    case ENOENT:
        return translate("SystemError", "ファイルまたはフォルダがありません");
    case ENOTDIR:
        return translate("SystemError", "パスの途中がフォルダではありません");
    case EISDIR:
        return translate("SystemError", "フォルダです");
    case ENAMETOOLONG:
        return translate("SystemError", "名前が長すぎます");
    case EIO:
        return translate("SystemError", "入出力エラーです");
    default:
        // Any other errno value uses the C library's text, which is not translated.
        return std::strerror(errorNumber);
    }
}

} // namespace kesuramo
