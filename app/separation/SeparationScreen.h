#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvarn {

class SeparationConditionsView;

// The page "域名分离": names pasted or imported on the left, the result on the right (each box
// shows at most 300 lines; the full lists, imported or pasted at length, are kept aside), the
// conditions card and the help card.
// The separation runs on a worker thread; a result that arrives after the page has gone is
// dropped. objectNames of its own: "separationScreen", "separationInput", "separationResult",
// "separationImport", "separationClear", "separationExport", "separationExampleLink".
class SeparationScreen : public QWidget {
    Q_OBJECT
public:
    explicit SeparationScreen(QWidget* parent = nullptr);

    const QStringList& resultNames() const { return m_resultNames; }
    bool isSeparating() const { return m_separating; }
    bool isImporting() const { return m_importing; }

private:
    QWidget* buildInputCard();
    QWidget* buildResultCard();
    QWidget* buildHelpCard();
    QStringList inputNames() const;
    void showClear();
    void clearAll();
    QCoro::Task<void> run();
    QCoro::Task<void> takeLargePaste(QString text);
    QCoro::Task<void> import();
    QCoro::Task<void> exportResult();

    QPlainTextEdit* m_input = nullptr;
    QPlainTextEdit* m_result = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_clear = nullptr;
    SeparationConditionsView* m_conditions = nullptr;
    QStringList m_importedNames;
    QStringList m_resultNames;
    bool m_importing = false;
    bool m_separating = false;
};

} // namespace kelvarn
