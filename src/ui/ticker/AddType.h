#pragma once
// "板块编辑": asks for the name of a new sector or a new name for the current one.

#include "ui/base/BasDialog.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

class TFAddType : public TFBasDialog {
    Q_OBJECT
public:
    // Gives the reason a name is refused, or empty when it may be used.
    using NameCheck = std::function<QString(const QString& name)>;

    explicit TFAddType(NameCheck check = {});

    // The accepted name as typed (not trimmed); empty when cancelled.
    const QString& Result() const { return FResult; }

    QLineEdit* Edit1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void OkClick();

    NameCheck FCheck;
    QString FResult;
};

// Runs the dialog modally with the start text in the edit; the accepted
// name, or empty when cancelled.
QString InputBKName(const QString& startText, TFAddType::NameCheck check = {});
