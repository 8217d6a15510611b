#pragma once

#include "generator/GeneratorShellLink.h"
#include "generator/PrefixGeneration.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QPushButton;

namespace kelvarn {

class BusyPanelView;
class DictionaryPickerView;
class PrefixColumnView;
class PrefixListModel;
class PrefixStore;
class QueryOptionsView;
class WordBoxView;
class WorkspaceDatabase;

// The first page of the home shell: word boxes and dictionaries in, prefixes generated, pasted
// or imported, suffixes and WHOIS fields chosen, and the lot handed to the query list.
// objectName "generatorScreen"; its own controls: "startGeneration", "recallHistory",
// "importPrefixFile", "addingPanel", "leftWords", "rightWords" (see WordBoxView).
class GeneratorScreen : public QWidget {
    Q_OBJECT
public:
    GeneratorScreen(WorkspaceDatabase& workspace, GeneratorShellLink link,
                    QWidget* parent = nullptr);
    // A run still going stops at its next candidate; what it reports after this is dropped.
    ~GeneratorScreen() override;

    const GenerationStatus& generationStatus() const { return m_status; }
    const QStringList& importedPrefixes() const { return m_imported; }
    PrefixListModel* prefixModel() const { return m_model; }
    bool isBusy() const { return m_adding || m_importing; }

private:
    // How a failed step is told: an error notice, or only a log line; either starts with heading.
    struct StepFailure {
        QString heading;
        bool logOnly = false;
    };

    QWidget* buildTopBar();
    void connectActions();
    void showStatus(const GenerationStatus& status);
    // The imported list becomes the direct prefixes, and the column shows them instead of any
    // stored prefixes.
    void showDirectPrefixes(QStringList imported);
    void refreshPrefixColumn();
    void refreshEnabling();
    void notify(const QString& text, bool error = false);
    void savePageHistory();
    QStringList directPrefixes() const;
    void importDictionary(WordBoxView* box);
    void importDictionaryIntoPasteBox();

    // Awaits work and, while this screen lives, hands its result to apply or tells its failure.
    // Resumes with whether the screen is still there.
    template <typename T, typename Apply>
    QCoro::Task<bool> settle(QCoro::Task<T> work, Apply apply, StepFailure failure = {});

    QCoro::Task<void> open();
    QCoro::Task<void> generate();
    QCoro::Task<void> importPrefixFile();
    QCoro::Task<void> copyPrefixes();
    QCoro::Task<void> exportPrefixes();
    QCoro::Task<void> clearPrefixes();
    QCoro::Task<void> recallLastBatch();
    QCoro::Task<void> addToQuery();
    QCoro::Task<void> showGuide();

    WorkspaceDatabase& m_workspace;
    GeneratorShellLink m_link;
    std::shared_ptr<PrefixStore> m_prefixes;
    std::shared_ptr<GenerationControl> m_control;
    GenerationStatus m_status;
    QStringList m_imported;
    bool m_adding = false;
    bool m_importing = false;

    PrefixListModel* m_model;
    DictionaryPickerView* m_picker = nullptr;
    WordBoxView* m_left = nullptr;
    WordBoxView* m_right = nullptr;
    PrefixColumnView* m_column = nullptr;
    QueryOptionsView* m_options = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_importFile = nullptr;
    BusyPanelView* m_addingPanel = nullptr;
};

} // namespace kelvarn
