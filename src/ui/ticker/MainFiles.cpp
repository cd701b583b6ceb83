// Watch-list export and import, and the help document.
#include "ui/ticker/Main.h"

#include "core/AppGlobals.h"
#include "core/grid/StockGridModel.h"
#include "core/settings/WatchListBackup.h"
#include "platform/Opener.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/About.h"
#include "ui/ticker/ExportFileName.h"
#include "ui/ticker/Help.h"
#include "ui/ticker/MakerInfo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// Without a model there is no list to export. A set AskSaveFileName hook takes the place of the
// save dialog, and an empty name means the user cancelled. EnsureTxtSuffix settles the written
// file's name, and ExportWatchList tells the user through InfoMsgBox.
void TFMain::ExportSelfStock() {
    if (!FModel)
        return;
    const QString name = FEnv.AskSaveFileName ? FEnv.AskSaveFileName()
                                              : QFileDialog::getSaveFileName(this, QString(), QString(),
                                                                             WatchListFileFilter());
    if (name.isEmpty())
        return;
    ExportWatchList(EnsureTxtSuffix(name), FModel->GetBKSelfStock(), InfoMsgBox);
}

// Reading the file needs no model; the model is only needed afterwards, to hold its saves.
void TFMain::ImportSelfStock() {
    const QString name = FEnv.AskOpenFileName ? FEnv.AskOpenFileName()
                                              : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                             WatchListFileFilter());
    if (name.isEmpty())
        return;
    // Until the next start the grid must not store its old list over the import.
    if (ImportWatchList(name, InfoMsgBox, AskBox) && FModel)
        FModel->HoldSavesUntilRestart();
}

// The help document opens only when it exists as a file and the platform opener succeeds.
// Otherwise an information box names the support group from MakerSupportGroup. With withHint it
// also says which folder the file belongs in, given with native separators.
void TFMain::OpenHelpDoc(bool withHint) {
    const QString doc = DataFile(QStringLiteral("帮助.doc"));
    if (QFileInfo(doc).isFile() && OpenDocument(doc))
        return;
    QString text = QStringLiteral("没有找到帮助文件“帮助.doc”，可到%1获取").arg(MakerSupportGroup());
    if (withHint)
        text += QStringLiteral("。把名为“帮助.doc”的文件放到 %1 中，就不会再出现这个提示")
                    .arg(QDir::toNativeSeparators(AppPath()));
    InfoMsgBox(text);
}

void TFMain::ShowShortcutHelp() {
    // Both dialogs live on the stack, and exec blocks until the user closes them.
    TFHelp help;
    help.exec();
}

void TFMain::ShowAbout() {
    TFAbout about;
    about.exec();
}
