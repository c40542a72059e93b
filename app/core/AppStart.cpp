#include "app/core/AppStart.h"

#include "app/core/AdminWindows.h"
#include "app/core/AppErrors.h"
#include "app/core/DataDm.h"
#include "app/core/DatabaseWait.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"
#include "app/core/uFrmDataBack.h"
#include "app/core/uFrmMain.h"
#include "app/core/uFrmOperLogin.h"
#include "app/core/uFrmSplash.h"
#include "app/core/uFrmSysInfoGl.h"

#include "controls/KxGIF.h"
#include "gui/Dialogs.h"
#include "gui/Display.h"
#include "report/vrpngimage.h"
#include "rtl/ErrorWording.h"
#include "rtl/FileUtils.h"
#include "rtl/MemoryReuse.h"
#include "script/vs_iinterpreter_sys.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The application object (and the toolkit under it) ready for the program's windows: errors no
// window caught, and those the libraries show themselves, reach the user in the program's own
// words, and its title names it in its own boxes.
void PrepareApplication() {
    Application()->OnException = [](TObject*, const std::exception& error) { ShowAppException(error); };
    // What the libraries show of the errors they catch (a report's list of errors, the designer, a
    // script) reads in the program's words too.
    SetErrorWording(CaughtErrorText);
    Application()->SetTitle(ApplicationTitle);
    // A statement that waits for the database keeps the windows alive and, after a few seconds,
    // asks whether to wait on.
    WatchDatabaseWaits();
}

} // namespace

bool StartOrvanta() {
    // The database opens on a thread of its own while the splash shows and the toolkit starts.
    TdmData::BeginConnecting();
    // Drawn without the toolkit where it can be, the splash shows while the toolkit starts.
    std::unique_ptr<TStartSplash> splash = TStartSplash::Show();
    PrepareApplication();
    InstallMessageBoxes();
    // GIF and PNG pictures load like any other picture, by extension and by signature.
    RegisterGIFImage();
    RegisterPNGObject();
    // A script's ShowMessage shows the platform's message box.
    vsShowMessageProc() = [](const String& text) { ShowMessage(text); };
    // The windows of the application core that actions open.
    RegisterSysInfoWindow();
    RegisterAdminWindows();
    RegisterDataBackWindow();

    // The data module lives as long as the application; a former one (a second start in the
    // same process) goes first.
    delete dmData;
    dmData = new TdmData(Application(), TdmData::TPrintComponentsLater{});
    dmData->Status = [&splash](const String& text) {
        if (splash) splash->SetStatus(text);
    };
    dmData->AskDatabaseFile = [&splash]() -> String {
        splash.reset();
        TOpenDialog dialog(nullptr);
        dialog.SetTitle("连接网络数据库");
        dialog.SetFilter("Access数据库|*.MDB");
        dialog.SetInitialDir(ProgramFolder());
        if (!dialog.Execute()) return String();
        splash = TStartSplash::Show();
        return dialog.FileName();
    };
    const bool connected = dmData->DataModuleCreate();
    dmData->Status = nullptr;
    dmData->AskDatabaseFile = nullptr;
    if (!connected) {
        Application()->Terminate();
        return false;
    }

    splash->SetStatus("连接成功，正在登录 .....");
    splash->SetStatus("连接成功，正在登录 ...");
    // The line shows for 20 milliseconds at least; the main window, the data module's print
    // components and the login dialog are made meanwhile, so the wait costs the start nothing
    // where they take as long.
    delete FrmMain;
    TFrmMain* main = new TFrmMain(Application());
    Application()->SetMainForm(main);
    dmData->MakePrintComponents();
    std::unique_ptr<TfrmOperLogin> login = PrepareLoginDialog(0);
    splash->WaitShownFor(std::chrono::milliseconds(20));
    splash->SetStatus("连接成功，正在登录 .....");
    splash.reset();

    return RunLogin(std::move(login));
}

int RunOrvanta() {
    KeepFreedMemoryForReuse();
    // Without a display the windows would show nowhere and the login would wait for ever; a
    // display that does not answer would end the toolkit's start in an abort.
    const String problem = DisplayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    if (!StartOrvanta()) return 0;
    Application()->Run();
    return 0;
}
