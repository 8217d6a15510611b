#pragma once

#include <QWidget>

class QAbstractItemModel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStringListModel;

namespace kelvarn {

class BusyPanelView;
struct GenerationStatus;

// The prefix column: "导入字典" and the menu "复制", "导出", "清空" above either the list of
// stored prefixes, the paste box or the list of imported prefixes; the import and generation
// panels cover it while they run. objectNames: "prefixColumn", "prefixImportDictionary",
// "prefixMenuButton", actions "prefixCopy", "prefixExport", "prefixClear", "pasteBox",
// "storedPrefixList", "importedPrefixList", "importPanel", "generationPanel", "stopGeneration".
class PrefixColumnView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;
    // A text box takes many seconds to lay out a million lines; beyond this many lines a paste
    // goes to the list instead, which shows only the rows in view.
    static constexpr qsizetype kLargePasteLines = 100000;

    PrefixColumnView(QAbstractItemModel* storedPrefixes, QWidget* parent = nullptr);

    QPlainTextEdit* pasteBox() const { return m_pasteBox; }
    QListView* storedList() const { return m_stored; }
    void setImported(const QStringList& prefixes);
    // Stored prefixes when hasGenerated; else the paste box, or the imported list when it holds
    // any.
    void showContent(bool hasGenerated, bool hasImported);
    void showGeneration(const GenerationStatus& status);
    void showImporting(bool importing);

Q_SIGNALS:
    void importDictionaryClicked();
    void copyRequested();
    void exportRequested();
    void clearRequested();
    void stopRequested();
    // A paste too long for the text box (see kLargePasteLines); the box is left as it was.
    void largePaste(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStackedWidget* m_stack;
    QPlainTextEdit* m_pasteBox;
    QListView* m_stored;
    QListView* m_importedView;
    QStringListModel* m_imported;
    BusyPanelView* m_importPanel;
    BusyPanelView* m_generationPanel;
    QPushButton* m_stop;
    bool m_generating = false;
};

} // namespace kelvarn
