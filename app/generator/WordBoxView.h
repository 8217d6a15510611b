#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace kelvarn {

// A word box with "导入字典" and the links "复制", "粘贴", "清空" above it; the links show only
// when the header is at least 100 px wide. objectNames: name, name + "Box", name + "Import",
// name + "Copy", name + "Paste", name + "Clear".
class WordBoxView : public QWidget {
    Q_OBJECT
public:
    WordBoxView(const QString& name, const QString& hint, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* box() const { return m_box; }

Q_SIGNALS:
    void importDictionaryClicked();
    void cleared();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* m_box;
    QWidget* m_links;
};

} // namespace kelvarn
