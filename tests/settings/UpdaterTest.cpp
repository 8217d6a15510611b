/*
 * Tests the update pieces one by one rather than end to end: judging a version reply, choosing the
 * download address, refusing bad starts, unpacking ZIP archives within path and size limits,
 * checking an archive's signature, and the text of the install script. writeZip builds archives
 * with libzip for the unpacking tests, and versionReply builds backend envelopes with fixed name,
 * address and notes so only the codes vary. Each unpacking test works in its own temporary folder.
 */
#include "settings/Updater.h"
#include "BuildConfig.h"
#include "settings/InstallScript.h"
#include "settings/ReleaseSignature.h"
#include "settings/UpdateArchive.h"
#include "settings/UpdateCheck.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <stdexcept>

using namespace kelvarn;

namespace {

// An unreadable or missing file yields an empty array, so asserts cannot tell it from an empty
// file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a ZIP with the given entries; a name ending in "/" is a folder entry.
void writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries) {
    // ZIP_TRUNCATE replaces any existing file, so one path can be rewritten for each case.
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        // Folder entries carry no content; only their name is added.
        if (name.endsWith('/')) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // With freep 0 libzip never frees these bytes and reads them when zip_close writes the
        // archive, so the entries must outlive that call, which holds because they belong to the
        // caller.
        zip_source_t* source = zip_source_buffer(archive, content.constData(),
                                                 static_cast<zip_uint64_t>(content.size()), 0);
        // zip_file_add returns the new entry's index, or -1 on failure.
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // zip_close is where the archive is actually written; a nonzero result means the file is not
    // usable.
    ASSERT_EQ(zip_close(archive), 0);
}

// VerMinCode is a QJsonValue so cases can pass numeric text, non-numeric text or null.
ApiEnvelope versionReply(qint64 verCode, const QJsonValue& verMinCode) {
    return ApiEnvelope(QJsonObject{{QStringLiteral("VerCode"), verCode},
                                   {QStringLiteral("VerMinCode"), verMinCode},
                                   {QStringLiteral("VerName"), QStringLiteral("4.1.0")},
                                   {QStringLiteral("VerUrl"), QStringLiteral("https://d/x.exe")},
                                   {QStringLiteral("VerDesc"), QStringLiteral("notes")}});
}

} // namespace

// The cases imply this build's code is 403: a reply of 404 is an update, 403 is not. Forcing needs
// both an update and a readable minimum above 403 (404 forces, 403, non-numeric and null do not);
// code 0 with minimum 999 is neither, a failed envelope is neither, and an envelope with code
// 100000 but a 500/500 body is still read as a forced update.
TEST(UpdateCheck, ComparesCodesWithThisRelease) {
    struct Case {
        ApiEnvelope reply;
        bool hasUpdate;
        bool isForce;
    };
    const std::vector<Case> cases = {
        {versionReply(404, QStringLiteral("403")), true, false},
        {versionReply(404, QStringLiteral("404")), true, true},
        {versionReply(404, QStringLiteral("not a number")), true, false},
        {versionReply(404, QJsonValue()), true, false},
        {versionReply(403, QStringLiteral("0")), false, false},
        {versionReply(0, QStringLiteral("999")), false, false},
        {ApiEnvelope::failure(QStringLiteral("异常: refused")), false, false},
        {ApiEnvelope::withCode(100000, QString(), versionReply(500, QStringLiteral("500")).json()),
         true, true},
    };
    for (const Case& c : cases) {
        const UpdateCheckResult result = evaluateVersionReply(c.reply);
        // The envelope's field count is printed to tell the failing case apart.
        EXPECT_EQ(result.hasUpdate, c.hasUpdate) << c.reply.json().size();
        EXPECT_EQ(result.isForce, c.isForce);
    }
    // An update's name, address and notes are taken from the reply as they are.
    const UpdateCheckResult newer = evaluateVersionReply(versionReply(404, QStringLiteral("1")));
    EXPECT_EQ(newer.version, QStringLiteral("4.1.0"));
    EXPECT_EQ(newer.url, QStringLiteral("https://d/x.exe"));
    EXPECT_EQ(newer.content, QStringLiteral("notes"));
}

TEST(Updater, AcceptsOnlyHttpsDownloadAddresses) {
    EXPECT_EQ(Updater::downloadAddressFor(QStringLiteral("https://dl.example/rel/app.exe")),
              QUrl(QStringLiteral("https://dl.example/rel/app.zip")));
    EXPECT_EQ(Updater::downloadAddressFor(QStringLiteral("https://dl.example/app.zip")),
              QUrl(QStringLiteral("https://dl.example/app.zip")));
    // The stand-in backend serves plain http on this machine; only developer builds take that.
    EXPECT_EQ(Updater::downloadAddressFor(QStringLiteral("http://127.0.0.1:18080/d/app.exe")),
              QUrl(QStringLiteral("http://127.0.0.1:18080/d/app.zip")));
    for (const QString& refused :
         {QStringLiteral("http://dl.example/app.zip"), QStringLiteral("http://127.0.0.1.example/a"),
          QStringLiteral("ftp://dl.example/app.zip"), QStringLiteral("file:///C:/app.zip"),
          QStringLiteral("https:///app.zip"), QStringLiteral("app.zip"), QString()}) {
        // Refusal is reported by throwing std::runtime_error.
        EXPECT_THROW(Updater::downloadAddressFor(refused), std::runtime_error)
            << refused.toStdString();
    }
}

// One updater takes every refused start in turn, so a refusal must leave it idle and ready for the
// next start.
TEST(Updater, RefusedStartsFailWithoutTouchingTheWorkFolder) {
    QTemporaryDir dir;
    Updater updater;
    updater.setWorkFolder(dir.path());
    QSignalSpy failures(&updater, &Updater::failed);
    const QString https = QStringLiteral("https://dl.example/app.zip");
    // Version texts reach file names and the install script: separators, quotes, the script's
    // own metacharacters, spaces and non-ASCII letters are all refused.
    const std::vector<std::pair<QString, QString>> refused = {
        {QStringLiteral("http://dl.example/app.zip"), QStringLiteral("4.1.0")},
        {https, QStringLiteral("../4.1.0")},
        {https, QStringLiteral("..")},
        {https, QStringLiteral("4/1")},
        {https, QStringLiteral("4\\1")},
        {https, QStringLiteral("4.1.0\" & calc & \"")},
        {https, QStringLiteral("4.1.0%PATH%")},
        {https, QStringLiteral("4.1.0 beta")},
        {https, QStringLiteral("4.1.0^|x")},
        {https, QStringLiteral("版本4")},
        {https, QString()},
    };
    // Each refused start ends with progress -1 and not busy, without reaching the network or the
    // disk.
    for (const auto& [url, version] : refused) {
        awaitTask(updater.startUpdate(url, version));
        EXPECT_EQ(updater.progress(), -1);
        EXPECT_FALSE(updater.isBusy());
    }
    // Exactly one failed signal per refused start.
    EXPECT_EQ(failures.count(), static_cast<int>(refused.size()));
    // The first case is the http address, and its message points to https.
    EXPECT_TRUE(failures.first().first().toString().contains(QStringLiteral("https")));
    // No refused start created any file or folder in the work folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// "../escape.txt" and "plugins/../../escape2.txt" both resolve into dir, the target's parent, and
// "/abs.txt" is absolute; all three must be skipped while the rest unpacks.
TEST(UpdateArchive, UnpacksFoldersAndSkipsEntriesOutsideTheTarget) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("update.zip"));
    writeZip(archive, {{"app.exe", "MZ"},
                       {"plugins/", {}},
                       {"plugins/platforms/qwindows.dll", "dll"},
                       {"../escape.txt", "no"},
                       {"plugins/../../escape2.txt", "no"},
                       {"/abs.txt", "no"}});
    const QString target = dir.filePath(QStringLiteral("update_extracted_4.1.0"));
    // The default limits are used here.
    extractUpdateArchive(archive, target);
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("app.exe"))), QByteArray("MZ"));
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("plugins/platforms/qwindows.dll"))),
              QByteArray("dll"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape2.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/abs.txt")));
}

// A file that is not a ZIP makes unpacking throw std::runtime_error.
TEST(UpdateArchive, UnreadableArchiveFails) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("broken.zip"));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip");
    file.close();
    EXPECT_THROW(extractUpdateArchive(archive, dir.filePath(QStringLiteral("out"))),
                 std::runtime_error);
}

// A known answer made outside this code with OpenSSL's tools and the development release key:
//   printf 'kelvarn release signature test vector\n' > vector.bin
//   openssl dgst -sha512 -binary vector.bin > vector.digest
//   openssl pkeyutl -sign -rawin -inkey development-release-key.pem -in vector.digest | base64 -w0
// The second signature is over the same digest under another, fresh key.
TEST(ReleaseSignature, ChecksTheWholeArchiveUnderTheReleaseKey) {
    const QByteArray vector = "kelvarn release signature test vector\n";
    const QByteArray goodSignature = "IfLX9LMEqHijwGwFP9EN9Q+TVYx8rUM5eDtjDgMLZueeho51lfWju3tT6nmHP"
                                     "vFAyIT7ptRrZjSx6/rNPetUCQ==";
    const QByteArray otherKeysSignature = "7rJ6aI6hQiGf4ciBsgPEZ7/wTD/VcgGqu7slZsvPsQ+qgjqXEYOwXS3"
                                          "Y5XoKvZexe4Z8yKghl/yt/yqDlO80Dg==";
    const QByteArray developmentKey = "6DRn9z/gf98e4TpoUzATbZfCIY7MZQWVPskgtTuFwqY=";
    QByteArray lastByteChanged = vector;
    // The trailing line end becomes a space: same length, one byte different.
    lastByteChanged.back() = ' ';
    struct Case {
        const char* name;
        QByteArray archive;
        QByteArray signature;
        QByteArray publicKey;
        bool accepted;
    };
    // A trailing line end on the signature text is tolerated; every other change to archive,
    // signature or key must be refused.
    const std::vector<Case> cases = {
        {"the signed archive", vector, goodSignature, developmentKey, true},
        {"signature text with a line end", vector, goodSignature + '\n', developmentKey, true},
        {"one byte of the archive changed", lastByteChanged, goodSignature, developmentKey, false},
        {"a byte appended to the archive", vector + 'x', goodSignature, developmentKey, false},
        {"signed with another key", vector, otherKeysSignature, developmentKey, false},
        {"signature cut short", vector, goodSignature.left(40), developmentKey, false},
        {"signature that is not Base64", vector, "not*base64!", developmentKey, false},
        {"empty signature", vector, {}, developmentKey, false},
        {"a malformed public key", vector, goodSignature, "AAAA", false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("release.zip"));
    // Each case overwrites the same file, since the check reads the archive from disk.
    for (const Case& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.archive);
        file.close();
        // An empty optional means accepted; a value carries the reason for refusal.
        EXPECT_EQ(!archiveSignatureProblem(path, c.signature, c.publicKey).has_value(), c.accepted)
            << c.name;
    }
    // A missing archive is refused, not accepted.
    EXPECT_TRUE(archiveSignatureProblem(dir.filePath(QStringLiteral("absent.zip")), goodSignature,
                                        developmentKey)
                    .has_value());
    // The development key is the default build constant that the stand-in's releases match.
    EXPECT_EQ(QByteArray(build::updatePublicKey), developmentKey);
}

// The limits read as {entries, bytes}: 2 entries under 100 but 5 + 4096 = 4101 bytes over 1000,
// and 4 entries over 3 with 4 bytes in all.
TEST(UpdateArchive, BombsFailBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out"));
    struct Case {
        const char* name;
        QList<std::pair<QByteArray, QByteArray>> entries;
        ArchiveLimits limits;
    };
    const std::vector<Case> cases = {
        {"inflates beyond the size cap",
         {{"a.txt", "small"}, {"zeros.bin", QByteArray(4096, 0)}},
         {100, 1000}},
        {"more entries than the cap", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, {3, 1000}},
    };
    for (const Case& c : cases) {
        const QString archive = dir.filePath(QStringLiteral("bomb.zip"));
        writeZip(archive, c.entries);
        EXPECT_THROW(extractUpdateArchive(archive, target, c.limits), std::runtime_error) << c.name;
        // Both limits are checked before anything is written, so the target stays empty.
        EXPECT_TRUE(QDir(target).isEmpty()) << c.name;
    }
}

// A file left from an earlier update must not survive into the new extraction.
TEST(UpdateArchive, EmptiesTheExtractionFolderFirst) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("update_extracted_4.1.0"));
    ASSERT_TRUE(QDir().mkpath(QDir(target).filePath(QStringLiteral("plugins"))));
    QFile stale(QDir(target).filePath(QStringLiteral("plugins/stale.dll")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    const QString archive = dir.filePath(QStringLiteral("update.zip"));
    writeZip(archive, {{"app.exe", "MZ"}});
    extractUpdateArchive(archive, target);
    // Only app.exe remains; the stale plugins folder went with its file.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("app.exe")});
}

// The script first tries writing a test file into the install folder; if that works, or it was
// restarted with "elevated", it goes straight to the update, otherwise it relaunches itself
// through PowerShell with RunAs and exits. The update waits a second, copies the extracted files
// over the install folder, starts the program there and deletes the script.
TEST(InstallScript, WritesTheCopyAndRestartScript) {
    const QString expected = QStringLiteral(
        "@echo off\n"
        "chcp 65001 > nul\n"
        "\n"
        "if \"%~1\"==\"elevated\" goto :run_update\n"
        "\n"
        "echo. > \"C:\\Apps\\Tool\\.write_test\" 2>nul\n"
        "if exist \"C:\\Apps\\Tool\\.write_test\" (\n"
        "    del \"C:\\Apps\\Tool\\.write_test\" >nul 2>&1\n"
        "    goto :run_update\n"
        ")\n"
        "\n"
        "powershell -Command \"Start-Process -FilePath '%~f0' -ArgumentList 'elevated' -Verb "
        "RunAs\"\n"
        "exit /b\n"
        "\n"
        ":run_update\n"
        "timeout /t 1 /nobreak > nul\n"
        "xcopy /s /y \"C:\\Temp\\update_extracted_4.1.0\\*\" \"C:\\Apps\\Tool\\\"\n"
        "cd /d \"C:\\Apps\\Tool\"\n"
        "start \"\" \"kelvarn.exe\"\n"
        "del \"%~f0\"\n");
    // The arguments are the install folder, the extracted folder and the program's file name, in
    // that order.
    EXPECT_EQ(installScriptText(QStringLiteral("C:\\Apps\\Tool"),
                                QStringLiteral("C:\\Temp\\update_extracted_4.1.0"),
                                QStringLiteral("kelvarn.exe")),
              expected);
}
