#pragma once

// The main window: the toolbar of picture buttons and the menus from which
// every other window is opened, with the supervisor-only entries disabled
// for other employees. It stays open until the program ends; closing it
// ends the program, but only while it is enabled: while a child is open it
// refuses to close and brings the child forward.
//
// Every entry opens its window by name through the window registry
// (ui/WindowRegistry.h) after setting the AppState values its window
// expects; an entry whose window is not registered opens nothing. The
// other subsystems reach it only as ui::MainWindowServices.

#include "ui/MainWindowServices.h"
#include "ui/Window.h"

#include <QStringList>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QPushButton;

namespace dalvoria::app {

class fMainTour : public ui::Window, public ui::MainWindowServices {
    Q_OBJECT
public:
    // The seventeen entries that only supervisors may use.
    static const QStringList supervisorOnly;

    explicit fMainTour(QWidget* parent = nullptr);

    // Toolbar.
    QToolButton* bAgency;
    QToolButton* bCategory;
    QToolButton* bEmployee;
    QToolButton* bHotel;
    QToolButton* bTour;
    QToolButton* bRes;
    QToolButton* bReports;
    QToolButton* bHelp;
    QPushButton* Command1;

    QMenuBar* menuBar;
    // The day board in the window's empty area (nullptr when none is
    // provided).
    QWidget* board = nullptr;
    // "&File"
    QAction* mComp;
    QAction* mExit;
    // "E&dit"
    QAction* mAgencyListing;
    QAction* mCategory;
    QAction* mEmp;
    QAction* mGroups;
    QAction* mHotel;
    QAction* mPayType;
    QAction* mPickups;
    QAction* mReservations;
    QAction* mSourceS;
    QAction* mTours;
    // "&Reports"
    QMenu* mBilling;
    QAction* bBBA;
    QAction* mNPBilling;
    QAction* mBillColl;
    QMenu* mList;
    QAction* mAgencies;
    QMenu* mSales;
    QAction* dSBA;
    QAction* dSBAA;
    QAction* pSBT;
    QAction* mPSBA;
    QAction* pSBAA;
    QAction* pSBC;
    QAction* pSBE;
    QAction* pSBH;
    QAction* mCharge;
    QAction* mSourceSales;
    QMenu* mSchedules;
    QAction* mPickup;
    QAction* mTSGroup;
    QAction* mTStime;
    QAction* mTSched;
    QAction* mCharts;  // supervisors: sales and commission
    QAction* mNoShows; // the check-ins' reports
    QAction* mManifest;
    QMenu* mVerification;
    QAction* SVR;
    QAction* mCancel;
    // "Tools"
    QAction* mArchive;
    QAction* mComm;
    QAction* mAccounts;
    QAction* mClosePeriod;
    QAction* mCheckIn;
    QAction* mCustom;
    QAction* mBackup;  // supervisors
    QAction* mRestore; // supervisors
    // "Help"
    QAction* mHelp;
    QAction* mCompany;

    // Opens a window by name through the protocol, after prepare() has set
    // AppState; nothing happens (and prepare does not run) when no window
    // of that name is registered.
    void openEntry(const QString& windowName, const std::function<void()>& prepare = {});
    void openAbout();

    // ui::MainWindowServices.
    void makeUsable() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* buildToolbar();
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildReportsMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    QToolButton* toolButton(const char* name, const QString& caption, int picture);
    // A menu entry that opens a window: the member that keeps it, its name
    // and caption, the window, and what AppState must hold first.
    struct WindowEntry {
        QAction* fMainTour::*member;
        const char* name;
        QString caption;
        QString window;
        std::function<void()> prepare = {};
    };
    QMenu* topMenu(const QString& title, const char* name);
    void addEntries(QMenu* menu, std::initializer_list<WindowEntry> entries);
    void applyAccessRights();
};

} // namespace dalvoria::app
