#include "settings/Updater.h"
#include "settings/InstallScript.h"
#include "settings/ReleaseSignature.h"
#include "settings/UpdateArchive.h"
#include "settings/UpdateCheck.h"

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

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a ZIP with the given entries; a name ending in "/" is a folder entry.
void writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        if (name.endsWith('/')) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, content.constData(),
                                                 static_cast<zip_uint64_t>(content.size()), 0);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

ApiEnvelope versionReply(qint64 verCode, const QJsonValue& verMinCode) {
    return ApiEnvelope(QJsonObject{{QStringLiteral("VerCode"), verCode},
                                   {QStringLiteral("VerMinCode"), verMinCode},
                                   {QStringLiteral("VerName"), QStringLiteral("4.1.0")},
                                   {QStringLiteral("VerUrl"), QStringLiteral("https://d/x.exe")},
                                   {QStringLiteral("VerDesc"), QStringLiteral("notes")}});
}

} // namespace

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
        EXPECT_EQ(result.hasUpdate, c.hasUpdate) << c.reply.json().size();
        EXPECT_EQ(result.isForce, c.isForce);
    }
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
    for (const QString& refused :
         {QStringLiteral("http://dl.example/app.zip"), QStringLiteral("ftp://dl.example/app.zip"),
          QStringLiteral("file:///C:/app.zip"), QStringLiteral("https:///app.zip"),
          QStringLiteral("app.zip"), QString()}) {
        EXPECT_THROW(Updater::downloadAddressFor(refused), std::runtime_error)
            << refused.toStdString();
    }
}

TEST(Updater, RefusedStartsFailWithoutTouchingTheWorkFolder) {
    QTemporaryDir dir;
    Updater updater;
    updater.setWorkFolder(dir.path());
    QSignalSpy failures(&updater, &Updater::failed);
    const std::vector<std::pair<QString, QString>> refused = {
        {QStringLiteral("http://127.0.0.1:1/app.zip"), QStringLiteral("4.1.0")},
        {QStringLiteral("https://dl.example/app.zip"), QStringLiteral("../4.1.0")},
        {QStringLiteral("https://dl.example/app.zip"), QStringLiteral("4/1")},
        {QStringLiteral("https://dl.example/app.zip"), QStringLiteral("4\\1")},
    };
    for (const auto& [url, version] : refused) {
        QCoro::waitFor(updater.startUpdate(url, version));
        EXPECT_EQ(updater.progress(), -1);
        EXPECT_FALSE(updater.isBusy());
    }
    EXPECT_EQ(failures.count(), static_cast<int>(refused.size()));
    EXPECT_TRUE(failures.first().first().toString().contains(QStringLiteral("https")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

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
    extractUpdateArchive(archive, target);
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("app.exe"))), QByteArray("MZ"));
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("plugins/platforms/qwindows.dll"))),
              QByteArray("dll"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape2.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/abs.txt")));
}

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

TEST(ReleaseSignature, RefusesAMissingProgramAndUnverifiableFiles) {
    QTemporaryDir dir;
    EXPECT_TRUE(releaseSignatureProblem(dir.filePath(QStringLiteral("app.exe"))).has_value());
    QFile unsigned_(dir.filePath(QStringLiteral("app.exe")));
    ASSERT_TRUE(unsigned_.open(QIODevice::WriteOnly));
    unsigned_.write("MZ not really a program");
    unsigned_.close();
    EXPECT_TRUE(releaseSignatureProblem(unsigned_.fileName()).has_value());
}

TEST(InstallScript, WritesTheCopyAndRestartScript) {
    const QString expected = QStringLiteral(
        "@echo off\n"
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
    EXPECT_EQ(installScriptText(QStringLiteral("C:\\Apps\\Tool"),
                                QStringLiteral("C:\\Temp\\update_extracted_4.1.0"),
                                QStringLiteral("kelvarn.exe")),
              expected);
}
