/*
 * Builds an About dialog that stacks the name, the version, two link labels and a note above an OK
 * button. Each link's href is a key, "home" or "mail", rather than an address. linkActivated
 * passes that key to OpenLink, which opens the home page or starts a mail. OK only hides the
 * dialog, so the same instance can be shown again.
 */
#include "ui/ticker/About.h"

#include "platform/Opener.h"
#include "ui/ticker/MakerInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QLabel* NewLink(const QString& key, const QString& caption, const QString& text) {
    auto* label =
        new QLabel(QStringLiteral("%1：<a href=\"%2\">%3</a>").arg(caption, key, text.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    // The key also becomes the label's object name, which lets the label be found by it.
    label->setObjectName(key);
    return label;
}
} // namespace

TFAbout::TFAbout() : TFBasDialog(QStringLiteral("FAbout"), Qt::Window) {
    setWindowTitle(Caption());
    auto* name = new QLabel(QStringLiteral("Vantelo"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(VersionText());
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* home = NewLink(QStringLiteral("home"), QStringLiteral("官网"), MakerHomePage());
    auto* mail = NewLink(QStringLiteral("mail"), QStringLiteral("邮箱"), MakerEmail());
    auto* note =
        new QLabel(QStringLiteral("感谢使用 Vantelo。行情数据来自公开的行情服务，仅供参考，不构成投资建议。"
                                  "有问题或建议，欢迎来信或到%1交流。")
                       .arg(MakerSupportGroup().toHtmlEscaped()));
    note->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("确定"));
    // Hiding rather than closing keeps the dialog for later showings.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    for (QLabel* link : {home, mail})
        connect(link, &QLabel::linkActivated, this, &TFAbout::OpenLink);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{name, version, home, mail, note})
        layout->addWidget(w);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(380, 240);
}

QString TFAbout::Caption() {
    return QStringLiteral("关于");
}

QString TFAbout::VersionText() {
    return QStringLiteral("V14.7");
}

void TFAbout::OpenLink(const QString& link) {
    // A key other than "home" or "mail" does nothing.
    if (link == QLatin1String("home"))
        OpenUrl(QUrl(MakerHomePage()));
    else if (link == QLatin1String("mail"))
        OpenMailTo(MakerEmail(), MakerMailSubject(), QString());
}
