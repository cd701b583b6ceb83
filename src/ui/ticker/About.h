#pragma once
// The About window (caption "关于"): the product's name and version, the
// maker's home page and support address as links, and a note to the users.

#include "ui/base/BasDialog.h"

class QLabel;

class TFAbout : public TFBasDialog {
    Q_OBJECT
public:
    TFAbout();

    static QString Caption();     // "关于"
    static QString VersionText(); // "V14.7"
    // What a click on a link does: "home" opens the home page, "mail" starts a mail.
    void OpenLink(const QString& link);
};
