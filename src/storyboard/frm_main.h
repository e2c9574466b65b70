// The guide's main window: a fixed 638 x 456 client area in which the
// storyboard on screen shows its topic, pictures, calculator and video, with
// the Back and Next arrows, four section tabs, a bookmark and six command
// buttons. It owns the storyboard navigator and the hypertext panes, and its
// show and hide methods are the only way the storyboard model reaches the
// screen.
#pragma once

#include "app/language.h"
#include "controls/c_mouse_move.h"
#include "controls/c_tab_strip.h"
#include "controls/g_scroll_bar.h"
#include "controls/pane_scroll_handler.h"
#include "controls/scrollable_pane.h"
#include "platform/chart.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/hypertext.h"
#include "platform/media_controls.h"
#include "platform/slider.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_view.h"
#include "storyboard/col_stbd.h"
#include "storyboard/main_window_view.h"
#include "topics/mv_panes.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CalculatorEffects;
class CalculatorHandlers;
class CalculatorScrollHandler;

class frmMain : public platform::Form,
                public MainWindowView,
                public TabStripView,
                public MouseMoveView
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmMain";
    // Where the window's picture lies under the home path.
    static constexpr const char* kPictureFile = "\\Program\\main.bmp";

    frmMain();
    ~frmMain() override;

    // The section tabs and the storyboard navigator (public, as every part
    // of the guide reaches them through the window); from load to unload.
    std::unique_ptr<CTabStrip> ObjTabStrip;
    std::unique_ptr<colStbd> colStoryboards;

    // Controls, in the window's fixed places (pixels of the client area).
    platform::Label* lblTitleBar;
    platform::HypertextControl* mvPaneMaster;
    platform::HypertextControl* mvPaneDetails;
    platform::HypertextControl* mvSearch; // hidden: searches and pop-up sizes
    std::array<platform::PictureBox*, 4> imgMainGraphic;
    platform::VideoControl* vidAnimation;
    platform::ImageEffectControl* imgVideoButton;
    platform::PictureBox* imgStill;
    platform::Spreadsheet* ssObject; // the user's data workbook
    // The calculator on screen: the grid view of ssObject's active sheet,
    // or the chart.
    platform::SpreadsheetView* ssObjectView;
    platform::Chart* chart69;
    QWidget* shpCalculatorDropShadow;
    platform::PictureBox* imgCalcUp;
    platform::PictureBox* imgCalcDown;
    platform::Slider* imgSliderCalcVert;
    platform::PictureBox* imgCalcLeft;
    platform::PictureBox* imgCalcRight;
    platform::Slider* imgSliderCalcHorz;
    platform::PictureBox* imgMVMasterUp;
    platform::PictureBox* imgMVMasterDown;
    platform::Slider* imgMVMasterSlider;
    platform::PictureBox* imgMVDetailsUp;
    platform::PictureBox* imgMVDetailsDown;
    platform::Slider* imgMVDetailsSlider;
    std::array<platform::PictureBox*, 4> imgTab;
    platform::PictureBox* imgLeft;
    platform::PictureBox* imgRight;
    platform::PictureBox* imgBookmark;
    platform::PictureBox* imgBtnTOC;
    platform::PictureBox* imgBtnGlossary;
    platform::PictureBox* imgBtnOptions;
    platform::PictureBox* imgBtnSearch;
    platform::PictureBox* imgBtnBinder;
    platform::PictureBox* imgBtnExit;
    platform::SoundControl* sndButton;
    platform::SoundControl* sndTab;
    platform::SoundControl* sndSound;

    // Play state of the storyboard video.
    bool bVideoEnded = false;
    bool bVideoPlaying = false;

    // The pane collection ("Master" and "Details").
    MVPanes& panes() { return m_panes; }

    // The four scroll bars: beside the Master and the Details pane, and the
    // calculator's vertical and horizontal bar (there from the window's load
    // to its unload).
    GScrollBar* gsbMaster() const { return m_gsbMaster.get(); }
    GScrollBar* gsbDetails() const { return m_gsbDetails.get(); }
    GScrollBar* gsbCalcVert() const { return m_gsbCalcVert.get(); }
    GScrollBar* gsbCalcHorz() const { return m_gsbCalcHorz.get(); }
    // What drives the calculator's two bars.
    CalculatorScrollHandler* calculatorScroll() const { return m_calcScroll.get(); }

    // MainWindowView.
    void BeginStoryboard(const CStoryboard& storyboard) override;
    bool Visible() const override;
    void LoadData(QString& strModule) override;
    void ShowTopic(const QString& strName, int iLeft, int iTop, int iWidth, int iHeight,
                   const QString& strTitle) override;
    void ShowDetailsTopic(const QString& strName, int iLeft, int iTop, int iWidth,
                          int iHeight) override;
    void ShowGraphic(int iIndex, const QString& strName, int iLeft, int iTop, int iWidth,
                     int iHeight) override;
    void ShowVideo(const QString& strName, int iLeft, int iTop, int iWidth, int iHeight) override;
    void ShowCalculator(const QString& strName, int iLeft, int iTop, int iWidth,
                        int iHeight) override;
    void ShowTip(const QString& strName) override;
    void ShowTipFromTOC(const QString& strName) override;
    void ShowExample(const QString& strName) override;
    void ShowSound(const QString& strName, int intDelay) override;
    void HideTopic() override;
    void HideDetailsTopic() override;
    void HideGraphic() override;
    void HideVideo() override;
    void HideCalculator() override;
    void HideSound() override;
    // The hidden label lblCurrentStoryboard, reached through its caption.
    QString lblCurrentStoryboard() const override;
    void setLblCurrentStoryboard(const QString& key) override;
    bool ControlVisible(MainControl control) const override;
    void setControlVisible(MainControl control, bool visible) override;
    void setBinderEnabled(bool enabled) override;
    void SelectTab(int index) override;

    // TabStripView and MouseMoveView.
    void setTabPicture(int tab, int picture) override;
    void JumpToStoryboard(const QString& key) override;
    void setButtonFace(Button button, Face face) override;

    // The number the mouse-over handler is told for a control of the window
    // (0 the background, 1 to 4 the tabs, 5 to 10 the command buttons), -1
    // for any other.
    int mouseOverNumber(const QObject* control) const;

    // The pause and resume steps of the storyboard video around the
    // dialogs and pop-ups. A video resumed after sounds were switched off
    // is closed and its still shown instead.
    void PauseVideo();
    void ResumeVideo();
    // The still picture of a video file: "n" + the name without its first
    // letter, with the extension "bmp" ("m3_v1.avi" has "n3_v1.bmp").
    static QString StillName(const QString& strName);
    // The storyboard's title above the page: its font and its width in
    // pixels, which a title must not pass.
    static QFont TitleBarFont();
    static constexpr int kTitleBarWidth = 453;

    // Handlers, named after the control and event.
    void imgRight_Click();
    void imgLeft_Click();
    void imgBtnTOC_Click();
    void imgBtnGlossary_Click();
    void imgBtnOptions_Click();
    void imgBtnSearch_Click();
    void imgBtnBinder_Click();
    void imgBtnExit_Click();
    void imgBookmark_Click();
    void imgTab_Click(int Index);
    void imgVideoButton_Click();
    // The end-of-play event of the storyboard video.
    void vidAnimation_PlayEnded();
    // The hotspot notification of either pane.
    void mvPaneMaster_HotspotClick(int32_t kind, const char* pData, int16_t& handled);
    void mvPaneDetails_HotspotClick(int32_t kind, const char* pData, int16_t& handled);
    // Shows a target as a pop-up next to the pointer, given in client pixels.
    void ShowPopup(platform::HypertextControl& pane, const QString& topic, QPoint pointer);

    // The initialisation of the window's data, run by its load.
    void InitData();

    // The language of the storyboard on screen: the one spoken, or English
    // for a screen whose topic or one of whose pictures, tip, video or sound
    // the home lacks in that language, so that no screen mixes the two.
    app::Language ScreenLanguage() const { return m_screenLanguage; }
    // The window speaks the language now set: its button faces, tabs,
    // names, caption and calculator labels, and the storyboard on screen
    // shown again from the title of that language, at the same place with
    // the same figures.
    void LanguageChanged();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The title file (a DOS path) of a language, English when the home has
    // none in that language.
    QString titlePath(app::Language language) const;
    // Gives a control the title file unless it has it already.
    void useTitle(platform::HypertextControl& mv, const QString& path);
    // A file of the home (a DOS path) in the language of the screen.
    QString screenFile(const QString& dosPath) const;
    // True when the home has every file the storyboard shows in the
    // language.
    bool hasScreenIn(const CStoryboard& storyboard, app::Language language) const;
    void setCommandFaces();
    void buildControls();
    // The accessible names and descriptions of the window's controls, in
    // the language spoken.
    void nameControls();
    void hotspot(platform::HypertextControl& pane, bool master, int32_t kind, const char* pData,
                 int16_t& handled);
    // A key the window sees before the control with the focus; true when it
    // was swallowed.
    bool Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);
    void setKeyboardOrder();
    void keepPaneFocus();
    // A cell of the calculator being typed in has the keyboard.
    bool inCalculatorEntry() const;
    bool scrollMasterByKey(int key);
    bool moveAmongTabs(bool right);
    void contentsOrGlossary(const QString& key);
    // The media part of the window (frm_main_media.cpp): the video button
    // and the video's end, the still picture, the tip card.
    void connectMedia();
    void setVideoButtonFace(bool pause);
    void showStill(const QString& strName, const QRect& place);
    void showTipCard(const QString& path);
    // Shown and not minimised: where a tip may open over the window.
    bool onScreen() const;
    void setCalculatorPalette();
    // The calculator's part of the window (frm_main_calculator.cpp): its
    // controls, its handlers once the bars are set up, their release, and
    // the Delete key.
    void buildCalculatorControls();
    void connectCalculator();
    void releaseCalculator();
    void calculatorDeleteKey();
    // A figure typed into the calculator and not yet confirmed goes through
    // the entry rules, as Enter would take it, before anything leaves the
    // grid: another storyboard, a dialog, the printout, the exit's save.
    void confirmCalculatorEntry();
    // The scroll bar beside a topic pane, fitted to the pane's topic.
    void fitScrollBar(platform::HypertextControl& pane, bool master);
    void hideScrollBar(bool master);
    void wholeLinesOnly(const QString& pane);

    platform::Label* m_lblCurrentStoryboard;
    // Hidden: the title of the language spoken when that is not English
    // (none otherwise), asked which topics it holds.
    platform::HypertextControl* mvLanguageTitle;
    app::Language m_screenLanguage = app::Language::English;
    // The storyboard on screen is shown again in another language: its tip
    // card does not open a second time.
    bool m_showingAgain = false;
    std::vector<QMetaObject::Connection> m_faceConnections;
    MVPanes m_panes;
    std::unique_ptr<CMouseMove> m_mouseMove;
    std::unique_ptr<GScrollBar> m_gsbMaster, m_gsbDetails, m_gsbCalcVert, m_gsbCalcHorz;
    // The panes as their scroll bars reach them, and the bars' handlers.
    std::unique_ptr<ScrollablePane> m_scrollMaster, m_scrollDetails;
    std::unique_ptr<PaneScrollHandler> m_masterScroll, m_detailsScroll;
    bool m_firstActivation = true;
    // The click sounds: opened once the window has first been painted, or
    // at a click before that, and only while sounds are on (opening the
    // first sound loads the media stack, which the first sight of the
    // guide does not wait for; without a sound device it is never loaded).
    void openClickSounds();
    enum class ClickSounds { Closed, Waiting, Scheduled, Open };
    ClickSounds m_clickSounds = ClickSounds::Closed;
    static constexpr int kClickSoundsAfterMs = 250;
    int m_clickSoundsTimer = 0; // on the program's clock
    // The topic pane had the keyboard when the jump in progress hid it.
    bool m_refocusPane = false;
    // Escape went down in this window and has not come up yet.
    bool m_escapeDown = false;
    std::unique_ptr<CalculatorEffects> m_calcEffects;
    std::unique_ptr<CalculatorHandlers> m_calcHandlers;
    std::unique_ptr<CalculatorScrollHandler> m_calcScroll;
    // The storyboard video last shown, and its place.
    QString m_videoName;
    QRect m_videoPlace;
};
