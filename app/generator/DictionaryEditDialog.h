#pragma once

#include "generator/DictionaryRow.h"
#include "generator/DictionaryWordPages.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvarn {

class DictionaryStore;

// Adds or edits a dictionary: its name, its group and its words, 2,000 words a page.
// objectNames: "dictionaryDialog", "dictionaryDialogTitle", "dictionaryName",
// "dictionaryNameError", "dictionaryGroup", "dictionaryContent", "dictionaryContentError",
// "dictionaryPaging", "dictionaryPreviousPage", "dictionaryNextPage", "dictionaryCancel",
// "dictionarySave".
class DictionaryEditDialog : public QDialog {
    Q_OBJECT
public:
    // dictionaryId none adds a dictionary; groupId is the group to preselect when adding.
    DictionaryEditDialog(QWidget* parent, DictionaryStore& store, QList<DictionaryRow> groups,
                         std::optional<qint64> dictionaryId, std::optional<qint64> groupId);

    // True when the dictionary was saved.
    static QCoro::Task<bool> run(QWidget* parent, DictionaryStore& store,
                                 QList<DictionaryRow> groups, std::optional<qint64> dictionaryId,
                                 std::optional<qint64> groupId);

private:
    QCoro::Task<void> load();
    QCoro::Task<void> save();
    void turnPage(int delta);
    void showPage();
    void notify(const QString& text, bool longer = false);

    DictionaryStore& m_store;
    QList<DictionaryRow> m_groups;
    std::optional<qint64> m_dictionaryId;
    DictionaryWordPages m_pages;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QComboBox* m_group;
    QPlainTextEdit* m_content;
    QLabel* m_contentError;
    QWidget* m_paging;
    QLabel* m_pagingLine;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_save;
    bool m_saving = false;
};

} // namespace kelvarn
