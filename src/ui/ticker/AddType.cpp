/*
 * Shows a fixed-size dialog that asks for a sector name. OK and Enter in the edit both call
 * OkClick. OkClick rejects text that is blank after trimming, then asks the optional NameCheck,
 * whose non-empty answer is shown as the message. Only accepted text becomes the result, and only
 * then does the dialog hide. InputBKName runs the dialog modally with an initial text and returns
 * Result.
 */
#include "ui/ticker/AddType.h"

#include "core/util/TextRoutines.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/KeyUpActions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFAddType::TFAddType(NameCheck check)
    : TFBasDialog(QStringLiteral("FAddType"), Qt::Dialog | Qt::WindowStaysOnTopHint),
      FCheck(std::move(check)) {
    setWindowTitle(QStringLiteral("板块编辑"));
    setFixedSize(300, 100);
    auto* label = new QLabel(QStringLiteral("板块名称"), this);
    label->setGeometry(12, 16, 60, 24);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(76, 16, 210, 24);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setGeometry(120, 60, 80, 26);
    btnOK->setDefault(true); // drawn as the default; Enter in the edit confirms
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setGeometry(206, 60, 80, 26);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TFAddType::OkClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFAddType::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    auto* keys = new TKeyUpActions(this);
    keys->On(Qt::Key_Escape, [this] { hide(); });
    keys->Watch();
}

void TFAddType::OkClick() {
    const QString text = Edit1->text();
    QString fault;
    // An empty fault means the name is accepted; the check is not called for blank text.
    if (TrimText(text).isEmpty())
        fault = QStringLiteral("请输入分类");
    else if (FCheck)
        fault = FCheck(text);
    if (!fault.isEmpty()) {
        InfoMsgBox(fault);
        Edit1->setFocus();
        return;
    }
    // The text is stored as typed, not trimmed.
    FResult = text;
    hide();
}

QString InputBKName(const QString& startText, TFAddType::NameCheck check) {
    TFAddType dialog(std::move(check));
    dialog.Edit1->setText(startText);
    // exec returns once the dialog is hidden, by OK, Cancel or Escape.
    dialog.exec();
    return dialog.Result();
}
