#pragma once

#include "separation/SeparationRequest.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvarn {

// The card "分离条件设置": categories, excluded characters, the length bounds (1–50, by minus
// and plus), the standard suffixes with a box for others, and the run button. objectNames:
// "separationCategory1" … "separationCategory5", "separationExclude", "separationMinLength" and
// "separationMaxLength" (value labels, each with "Minus" and "Plus" buttons),
// "separationSuffix" (each standard suffix box), "separationCustomSuffix", "separationRun".
class SeparationConditionsView : public QWidget {
    Q_OBJECT
public:
    explicit SeparationConditionsView(QWidget* parent = nullptr);

    // The conditions as the worker takes them; the names are the caller's.
    SeparationRequest conditions() const;
    void setSeparating(bool separating);

Q_SIGNALS:
    void runRequested();

private:
    QWidget* makeBound(int& value, const QString& name);

    QList<QCheckBox*> m_categories;
    QLineEdit* m_exclude = nullptr;
    int m_minLength = 1;
    int m_maxLength = 20;
    QList<QCheckBox*> m_suffixes;
    QLineEdit* m_customSuffix = nullptr;
    QPushButton* m_run = nullptr;
};

} // namespace kelvarn
