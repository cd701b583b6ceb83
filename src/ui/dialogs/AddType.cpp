/*
 * A fixed-size modal dialog asks for a sector name and closes with OK only when the name passes
 * validation. Validation first rejects text that is blank after TrimText, then asks the optional
 * NameCheck callback. A non-empty string from that callback is shown in an info box and the dialog
 * stays open. InputBKName builds the dialog on the stack, pre-fills the edit, runs it modally and
 * returns Result(). Only an accepted dialog has set FResult.
 */
#include "ui/dialogs/AddType.h"

#include "core/util/TextRoutines.h"
#include "ui/dialogs/DialogMessages.h"
#include "ui/dialogs/KeyUpActions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The check is moved in and kept for every OK press. Cancel does not auto-default, so Enter stays
// with the default OK button. Escape is bound through TKeyUpActions as well as the Cancel button.
TFAddType::TFAddType(QWidget* parent, NameCheck check) : QDialog(parent), FCheck(std::move(check)) {
    setObjectName(QStringLiteral("FAddType"));
    setWindowTitle(QStringLiteral("板块编辑"));
    setFixedSize(300, 100);
    auto* label = new QLabel(QStringLiteral("板块名称"), this);
    label->setGeometry(12, 16, 60, 24);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(76, 16, 210, 24);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setGeometry(120, 60, 80, 26);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setGeometry(206, 60, 80, 26);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TFAddType::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* keys = new TKeyUpActions(this);
    keys->On(Qt::Key_Escape, [this] { reject(); });
    keys->Watch();
}

void TFAddType::OkClick() {
    const QString text = Edit1->text();
    QString fault;
    if (TrimText(text).isEmpty())
        fault = QStringLiteral("请输入分类");
    else if (FCheck)
        fault = FCheck(text);
    // An empty fault means the name is acceptable. Any other text is the message shown, and focus
    // goes back to the edit for another try.
    if (!fault.isEmpty()) {
        DialogInfoBox(fault);
        Edit1->setFocus();
        return;
    }
    // The stored result is the untrimmed text; trimming only decided whether it was empty.
    FResult = text;
    accept();
}

// The start text is set after construction, so an edit of a sector opens with its current name.
// Cancelling leaves FResult unset by OkClick.
QString InputBKName(QWidget* parent, const QString& startText, TFAddType::NameCheck check) {
    TFAddType dialog(parent, std::move(check));
    dialog.Edit1->setText(startText);
    dialog.exec();
    return dialog.Result();
}
