// The list import command of kelvarn-cli: the names of a TXT, CSV or XLSX file, one per line, as
// the generator and separation pages read them.
#include "CliCommand.h"

#include "files/ImportError.h"
#include "files/NameList.h"

using namespace kelvarn;

namespace {

QCoro::Task<int> importList(QStringList args) {
    const bool domainMode = args.removeAll(QStringLiteral("--domains")) > 0;
    if (args.size() != 1 || args.first().startsWith(u"--")) {
        cli::printErr(QStringLiteral("usage: kelvarn-cli import [--domains] FILE"));
        co_return 2;
    }
    try {
        QCoro::Task<QStringList> reading = readNameList(args.first(), domainMode);
        const QStringList names = co_await std::move(reading);
        for (const QString& name : names)
            cli::printOut(name);
    } catch (const ImportError& error) {
        cli::printErr(QStringLiteral("导入失败: ") + error.message());
        co_return 1;
    }
    co_return 0;
}

const cli::CommandRegistration
    importCommand("import", "import [--domains] FILE    the names of a TXT, CSV or XLSX list",
                  importList);

} // namespace
