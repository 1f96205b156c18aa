// The English translation file: every text the sources mark for translation is in it, nothing else
// is, and each has a finished English text carrying the same placeholders as the Japanese.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// finished stays true unless the translation element has a type attribute.
struct Message {
    QString translation;
    bool finished = true;
};
// (context, Japanese text) → its translation
using Messages = std::map<std::pair<QString, QString>, Message>;

// Start elements are read in document order: the latest name and source are remembered, and each
// translation is stored under that pair. If the file cannot be opened the test goes on with an
// empty map, which the first test then stops on.
Messages readTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    Messages messages;
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        if (xml.name() == QLatin1String("translation")) {
            Message& message = messages[{context, source}];
            // Any type attribute at all, such as unfinished, marks the text as not finished.
            message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            message.translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// A multiset, so a text that uses %1 twice has to carry it twice in its translation as well.
std::multiset<QString> placeholders(const QString& text) {
    std::multiset<QString> found;
    for (const auto& match : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found.insert(match.captured());
    return found;
}

std::string named(const std::pair<QString, QString>& key) {
    return (key.first + QStringLiteral(" / ") + key.second).toStdString();
}

} // namespace

TEST(TranslationFile, EveryTextHasAFinishedEnglishTranslationWithTheSamePlaceholders) {
    const Messages messages = readTs(QStringLiteral(KESURAMO_TS_FILE));
    ASSERT_FALSE(messages.empty());
    // Matches hiragana, katakana and CJK unified ideographs; finding any of them means Japanese
    // was left in the English text.
    const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    for (const auto& [key, message] : messages) {
        EXPECT_TRUE(message.finished && !message.translation.isEmpty()) << named(key);
        EXPECT_EQ(placeholders(message.translation), placeholders(key.second)) << named(key);
        EXPECT_FALSE(japanese.match(message.translation).hasMatch()) << named(key);
    }
}

TEST(TranslationFile, HoldsExactlyTheTextsTheSourcesMark) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // lupdate works on a copy in a temporary folder so that the committed file itself is never
    // rewritten.
    const QString updated = folder.filePath(QStringLiteral("kesuramo_en.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESURAMO_TS_FILE), updated));
    QProcess lupdate;
    // -locations none and -no-obsolete leave only the texts the listed sources mark now, and texts
    // they no longer mark drop out, which makes a comparison of the key sets meaningful.
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  {QStringLiteral("-I"), QStringLiteral(KESURAMO_SOURCE_DIR), QStringLiteral("-locations"),
                   QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                   QStringLiteral("@" TRANSLATED_SOURCES_LIST), QStringLiteral("-ts"), updated});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const Messages committed = readTs(QStringLiteral(KESURAMO_TS_FILE));
    const Messages current = readTs(updated);
    // The keys are checked both ways: a text marked in the sources but missing from the committed
    // file, and one kept in the file that the sources no longer mark.
    for (const auto& entry : current)
        EXPECT_TRUE(committed.contains(entry.first)) << "not in the .ts: " << named(entry.first);
    for (const auto& entry : committed)
        EXPECT_TRUE(current.contains(entry.first)) << "no longer in the sources: " << named(entry.first);
}

int main(int argc, char** argv) {
    // QCoreApplication is enough here, since QProcess and the XML reader need no widgets.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
