#pragma once

#include "lookup/SuffixSetting.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

namespace kelvarn {

class WorkspaceDatabase;

// The suffix list of a workspace, kept as JSON under the setting "suffix_settings". Every save
// also installs the list in the lookup engine, so lookups always follow the last save.

QCoro::Task<QList<SuffixSetting>> loadSuffixSettings(const WorkspaceDatabase& workspace);
QCoro::Task<void> saveSuffixSettings(const WorkspaceDatabase& workspace,
                                     QList<SuffixSetting> settings);
// Saves the default table itself (as JSON, not as the empty text).
QCoro::Task<void> restoreDefaultSuffixes(const WorkspaceDatabase& workspace);
// Appends the custom suffixes that earlier versions kept as free text and saves the list; the
// result are the suffixes added, which the home shell ticks.
QCoro::Task<QStringList> carryOverCustomSuffixes(const WorkspaceDatabase& workspace,
                                                 QString customSuffixes);

} // namespace kelvarn
