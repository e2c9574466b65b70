#include "storyboard/frm_main.h"

#include "app/common.h"
#include "app/globals.h"
#include "app/sounds.h"
#include "controls/tab_art.h"
#include "media/print_command.h"
#include "platform/accessibility.h"
#include "platform/display.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/hypertext_accessible.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "storyboard/calculator_effects.h"
#include "storyboard/calculator_handlers.h"
#include "storyboard/calculator_rules.h"
#include "storyboard/calculator_scroll_handler.h"
#include "storyboard/element_layout.h"
#include "storyboard/frm_resources.h"
#include "storyboard/main_window_art.h"
#include "topics/search_button.h"
#include "users/data_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <utility>

namespace {

namespace cmd = platform::media_command;

constexpr int kHourglass = 11;
constexpr int kFileError = platform::Spreadsheet::kFileError; // 20011
constexpr int kTitleError = platform::kTitleFileError;        // 29010
// True as a 16-bit value with every bit set; hotspot hands it back through its handled argument.
constexpr int16_t kTrue = -1;

// The first two characters of a key are its module's prefix: m0 for the contents, m8 for the
// glossary. InitData cuts the prefix off with left(2) to know which module to load.
const QString kContents = QStringLiteral("m0_sb000");
const QString kGlossary = QStringLiteral("m8_sb100");

// Removes the blanks around a text (and nothing else), as the pane word
// of a hotspot is trimmed.
QString trimBlanks(const QString& s)
{
    // The text kept is [a, b). For " tips " a stops at 1 and b at 5, so mid(1, 4) gives "tips". In
    // a text of blanks a runs up to b, the second loop does nothing and the result is empty.
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

void showControl(QWidget* w, bool visible)
{
    // isHidden is the control's own flag, while isVisible is also false as long as the window
    // around it is not shown. Testing the flag lets a control be set before the window appears,
    // and a control already in the wanted state is not touched. A null control is ignored.
    if (w && w->isHidden() == visible)
        w->setVisible(visible);
}

bool shown(const QWidget* w)
{
    return w && !w->isHidden();
}

// Whether a pane shows the topic of that context string (the pane goes to
// a topic whatever the case of its name, and stays where it was when the
// title has no such topic).
bool showsTopic(const platform::HypertextControl& pane, const QString& context)
{
    return pane.contextString().compare(context.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

frmMain::frmMain() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedSingle);
    setControlBox(false);
    setClientSizePixels(638, 456);
    setCaption(QStringLiteral("Varnelle"));
    // Back colour &H00C0FFFF.
    QPalette pal = palette();
    // The value above is in blue, green, red order: C0 is a blue of 192, and the two FF are green
    // and red.
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    platform::setAccessibleWindow(*this, false);
    buildControls();
    // The window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

frmMain::~frmMain()
{
    // Taken off before the members and base classes are destroyed, so that no event reaches
    // eventFilter of a half-destroyed window.
    qApp->removeEventFilter(this);
}

void frmMain::nameControls()
{
    platform::setAccessibleHypertext(*mvPaneMaster, tr("Topic"),
                                     tr("The text of this screen; its links can be followed"));
    platform::setAccessibleHypertext(*mvPaneDetails, tr("Details"),
                                     tr("More about a point of this screen"));
    for (int i = 0; i < 4; ++i)
        platform::setAccessibleButton(*imgTab[size_t(i)], CTabStrip::TabName(i),
                                      CTabStrip::TabDescription(i));
    const struct
    {
        platform::PictureBox* button;
        QString name, description;
    } buttons[] = {
        {imgLeft, tr("Back"), tr("Go back to the previous screen")},
        {imgRight, tr("Next"), tr("Go on to the next screen")},
        {imgBookmark, tr("Bookmark"),
         tr("Return to the screen you left for the contents or the glossary")},
        {imgBtnTOC, tr("Contents"), tr("Show the table of contents")},
        {imgBtnGlossary, tr("Glossary"), tr("Show the glossary of financial terms")},
        {imgBtnOptions, tr("Options"),
         tr("Choose how your figures are saved and whether tips and sounds play")},
        {imgBtnSearch, tr("Search"), tr("Search the guide for words you type")},
        {imgBtnBinder, tr("Print"), tr("Print the topic or the calculator on the screen")},
        {imgBtnExit, tr("Exit"), tr("Leave Varnelle")},
    };
    for (const auto& b : buttons)
        platform::setAccessibleButton(*b.button, b.name, b.description);
}

QFont frmMain::TitleBarFont()
{
    QFont title(QStringLiteral("Verdana"));
    title.setPointSize(12);
    title.setBold(true);
    return title;
}

void frmMain::buildControls()
{
    const auto picture = [this](int l, int t, int w, int h, bool visible) {
        auto* p = new platform::PictureBox(this);
        p->setGeometry(l, t, w, h);
        p->setVisible(visible);
        return p;
    };
    const auto button = [&](int l, int t, int w, int h, bool visible) {
        platform::PictureBox* b = picture(l, t, w, h, visible);
        platform::setMousePointer(*b, 99);
        return b;
    };

    lblTitleBar = new platform::Label(this);
    lblTitleBar->setFont(TitleBarFont());
    QPalette white = lblTitleBar->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblTitleBar->setPalette(white);
    lblTitleBar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitleBar->Move(platform::PixelsToTwips(45), platform::PixelsToTwips(15),
                      platform::PixelsToTwips(kTitleBarWidth), platform::PixelsToTwips(21));

    // The panes, below everything that stands beside them.
    mvPaneMaster = new platform::HypertextControl(this);
    mvPaneMaster->hide();
    mvPaneDetails = new platform::HypertextControl(this);
    mvPaneDetails->hide();
    mvSearch = new platform::HypertextControl(this);
    mvSearch->hide();
    mvLanguageTitle = new platform::HypertextControl(this);
    mvLanguageTitle->hide();
    // The places of the storyboards' pictures: images that a screen reader
    // names and describes by the words of the picture each shows.
    for (auto*& g : imgMainGraphic) {
        g = picture(0, 0, 0, 0, false);
        platform::setAccessibleImage(*g);
    }
    vidAnimation = new platform::VideoControl(this);
    vidAnimation->hide();
    imgVideoButton = new platform::ImageEffectControl(this);
    imgVideoButton->setGeometry(576, 42, 33, 32);
    imgVideoButton->hide();
    imgStill = picture(0, 0, 0, 0, false);
    ssObject = new platform::Spreadsheet(this);
    shpCalculatorDropShadow = new QWidget(this);
    QPalette shadow = shpCalculatorDropShadow->palette();
    shadow.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    shpCalculatorDropShadow->setPalette(shadow);
    shpCalculatorDropShadow->setAutoFillBackground(true);
    shpCalculatorDropShadow->hide();
    buildCalculatorControls();
    const auto slider = [this] {
        auto* s = new platform::Slider(this);
        s->hide();
        return s;
    };
    // The arrows are 17 x 17, as their pictures.
    imgCalcUp = picture(0, 0, 17, 17, false);
    imgCalcDown = picture(0, 0, 17, 17, false);
    imgSliderCalcVert = slider();
    imgCalcLeft = picture(0, 0, 17, 17, false);
    imgCalcRight = picture(0, 0, 17, 17, false);
    imgSliderCalcHorz = slider();
    imgMVMasterUp = picture(0, 0, 17, 17, false);
    imgMVMasterDown = picture(0, 0, 17, 17, false);
    imgMVMasterSlider = slider();
    imgMVDetailsUp = picture(0, 0, 17, 17, false);
    imgMVDetailsDown = picture(0, 0, 17, 17, false);
    imgMVDetailsSlider = slider();

    static constexpr QPoint tabs[4] = {{77, 410}, {174, 409}, {273, 410}, {373, 410}};
    for (int i = 0; i < 4; ++i) {
        auto* t = picture(tabs[i].x(), tabs[i].y(), 98, 41, true);
        platform::setMousePointer(*t, 99);
        imgTab[size_t(i)] = t;
    }
    imgLeft = button(5, 383, 34, 34, true);
    imgRight = button(498, 382, 35, 33, true);
    imgBookmark = button(44, 414, 19, 37, false);
    imgBtnTOC = button(550, 96, 87, 45, true);
    imgBtnGlossary = button(550, 154, 87, 45, true);
    imgBtnOptions = button(550, 212, 87, 45, true);
    imgBtnSearch = button(550, 270, 87, 45, true);
    imgBtnBinder = button(551, 328, 86, 45, true);
    imgBtnExit = button(560, 397, 66, 33, true);
    nameControls();

    m_lblCurrentStoryboard = new platform::Label(this);
    m_lblCurrentStoryboard->hide();

    sndButton = new platform::SoundControl(this);
    sndTab = new platform::SoundControl(this);
    sndSound = new platform::SoundControl(this);

    imgLeft->setPicture(art::ArrowFace(false, false, QSize(34, 34)));
    imgRight->setPicture(art::ArrowFace(true, false, QSize(35, 33)));
    imgBookmark->setPicture(art::BookmarkPicture());
    const auto arrowFaces = [](platform::PictureBox* b, bool next, QSize size) {
        connect(b, &platform::PictureBox::MouseDown, b,
                [b, next, size] { b->setPicture(art::ArrowFace(next, true, size)); });
        connect(b, &platform::PictureBox::MouseUp, b,
                [b, next, size] { b->setPicture(art::ArrowFace(next, false, size)); });
    };
    arrowFaces(imgLeft, false, QSize(34, 34));
    arrowFaces(imgRight, true, QSize(35, 33));

    connect(imgRight, &platform::PictureBox::Click, this, &frmMain::imgRight_Click);
    connect(imgLeft, &platform::PictureBox::Click, this, &frmMain::imgLeft_Click);
    connect(imgBookmark, &platform::PictureBox::Click, this, &frmMain::imgBookmark_Click);
    connect(imgBtnTOC, &platform::PictureBox::Click, this, &frmMain::imgBtnTOC_Click);
    connect(imgBtnGlossary, &platform::PictureBox::Click, this, &frmMain::imgBtnGlossary_Click);
    connect(imgBtnOptions, &platform::PictureBox::Click, this, &frmMain::imgBtnOptions_Click);
    connect(imgBtnSearch, &platform::PictureBox::Click, this, &frmMain::imgBtnSearch_Click);
    connect(imgBtnBinder, &platform::PictureBox::Click, this, &frmMain::imgBtnBinder_Click);
    connect(imgBtnExit, &platform::PictureBox::Click, this, &frmMain::imgBtnExit_Click);
    for (int i = 0; i < 4; ++i)
        connect(imgTab[size_t(i)], &platform::PictureBox::Click, this,
                [this, i] { imgTab_Click(i); });
    // The mouse-over handler hears of every move over the buttons, the tabs
    // and the window's background.
    setMouseTracking(true);
    for (QWidget* w : std::initializer_list<QWidget*>{imgTab[0], imgTab[1], imgTab[2], imgTab[3],
                                                      imgBtnTOC, imgBtnGlossary, imgBtnOptions,
                                                      imgBtnSearch, imgBtnExit, imgBtnBinder})
        w->setMouseTracking(true);
    connect(mvPaneMaster, &platform::HypertextControl::hotspotClicked, this,
            &frmMain::mvPaneMaster_HotspotClick);
    connect(mvPaneDetails, &platform::HypertextControl::hotspotClicked, this,
            &frmMain::mvPaneDetails_HotspotClick);
    connectMedia();
    setKeyboardOrder();
}

void frmMain::setKeyboardOrder()
{
    // Tab goes through the window in reading order: what the screen shows
    // (its topic and the links in it, the details, the calculator, the
    // video's button), the button column from the top, then the row along
    // the bottom, and Exit last. The scroll bars are left out: the keys
    // scroll what they scroll.
    const QWidget* order[] = {
        mvPaneMaster,  mvPaneDetails, ssObjectView, imgVideoButton, imgBtnTOC,   imgBtnGlossary,
        imgBtnOptions, imgBtnSearch,  imgBtnBinder, imgLeft,        imgBookmark, imgTab[0],
        imgTab[1],     imgTab[2],     imgTab[3],    imgRight,       imgBtnExit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

// ------------------------------------------------------------------ load

void frmMain::Form_Load()
{
    m_firstActivation = true;
    setPicture(app::strHomePath + QLatin1String(kPictureFile));

    setCommandFaces();
    frmResources& res = platform::Forms::get<frmResources>();

    ObjTabStrip = std::make_unique<CTabStrip>(*this);
    m_mouseMove = std::make_unique<CMouseMove>(*this, *ObjTabStrip);
    ObjTabStrip->OnMouseMoveA();
    m_gsbMaster = std::make_unique<GScrollBar>();
    m_gsbDetails = std::make_unique<GScrollBar>();
    m_gsbCalcVert = std::make_unique<GScrollBar>();
    m_gsbCalcHorz = std::make_unique<GScrollBar>();
    colStoryboards = std::make_unique<colStbd>(*this);
    LoadUserSearchHistory(m_panes);

    sndTab->setFileName(app::strHomePath + QStringLiteral("\\Audio\\tab.wav"));
    sndButton->setFileName(app::strHomePath + QStringLiteral("\\Audio\\button.wav"));
    m_clickSounds = app::bPlaySounds ? ClickSounds::Waiting : ClickSounds::Closed;

    imgBtnBinder->setEnabled(app::bPrintAllowed);
    imgBtnBinder->setPicture(app::bPrintAllowed ? res.imgBinderUp : res.imgBinderDisabled);
    app::bSoundSuspended = false;
    app::CentreWindow(*this);
    InitData();
}

void frmMain::openClickSounds()
{
    if (m_clickSounds == ClickSounds::Open)
        return;
    if (m_clickSoundsTimer) {
        platform::clock().cancel(m_clickSoundsTimer);
        m_clickSoundsTimer = 0;
    }
    m_clickSounds = ClickSounds::Open;
    sndTab->setCommand(cmd::kOpen);
    sndButton->setCommand(cmd::kOpen);
}

void frmMain::setCommandFaces()
{
    // The button faces come from the resource window; a pressed button
    // shows its Down face until it is released.
    frmResources& res = platform::Forms::get<frmResources>();
    struct Faces
    {
        platform::PictureBox* button;
        const QPixmap *up, *down;
    };
    const Faces faces[] = {
        {imgBtnTOC, &res.imgTOCUp, &res.imgTOCDown},
        {imgBtnGlossary, &res.imgGlossaryUp, &res.imgGlossaryDown},
        {imgBtnOptions, &res.imgOptionsUp, &res.imgOptionsDown},
        {imgBtnSearch, &res.imgSearchUp, &res.imgSearchDown},
        {imgBtnExit, &res.imgExitUp, &res.imgExitDown},
        {imgBtnBinder, &res.imgBinderUp, &res.imgBinderDown},
    };
    for (const QMetaObject::Connection& c : m_faceConnections)
        disconnect(c);
    m_faceConnections.clear();
    for (const Faces& f : faces) {
        f.button->setPicture(*f.up);
        platform::PictureBox* b = f.button;
        const QPixmap up = *f.up, down = *f.down;
        m_faceConnections.push_back(
            connect(b, &platform::PictureBox::MouseDown, b, [b, down] { b->setPicture(down); }));
        m_faceConnections.push_back(
            connect(b, &platform::PictureBox::MouseUp, b, [b, up] { b->setPicture(up); }));
    }
    if (!imgBtnBinder->isEnabled())
        imgBtnBinder->setPicture(res.imgBinderDisabled);
}

QString frmMain::titlePath(app::Language language) const
{
    const QString english = app::strHomePath + QStringLiteral("\\Content\\varnelle.m14");
    const QString inLanguage = app::PathInLanguage(english, language);
    return platform::dos::fileExists(inLanguage) ? inLanguage : english;
}

void frmMain::useTitle(platform::HypertextControl& mv, const QString& path)
{
    if (mv.titleFile() == path)
        return;
    mv.setTitleFile(path);
    mv.setBackgroundBitmap(app::strHomePath + QStringLiteral("\\Content\\backgrnd.bmp"));
}

QString frmMain::screenFile(const QString& dosPath) const
{
    return app::PathInLanguage(dosPath, m_screenLanguage);
}

bool frmMain::hasScreenIn(const CStoryboard& storyboard, app::Language language) const
{
    if (language == app::Language::English)
        return true;
    if (mvLanguageTitle->titleFile().isEmpty() ||
        !mvLanguageTitle->topicTitle(storyboard.topic().id()))
        return false;
    QStringList files;
    for (qsizetype i = 1; i <= storyboard.GraphicCount(); ++i)
        files << QStringLiteral("\\Images\\") + storyboard.Graphics(i)->strName;
    if (!storyboard.tip().strName.isEmpty())
        files << QStringLiteral("\\Images\\") + storyboard.tip().strName;
    if (!storyboard.video().strName.isEmpty())
        files << QStringLiteral("\\video\\") + storyboard.video().strName
              << QStringLiteral("\\stills\\") + StillName(storyboard.video().strName);
    if (!storyboard.sound().strName.isEmpty())
        files << QStringLiteral("\\Audio\\") + storyboard.sound().strName;
    for (const QString& f : files)
        if (!platform::dos::fileExists(app::PathInLanguage(app::strHomePath + f, language)))
            return false;
    return true;
}

void frmMain::BeginStoryboard(const CStoryboard& storyboard)
{
    const app::Language spoken = app::CurrentLanguage();
    m_screenLanguage = hasScreenIn(storyboard, spoken) ? spoken : app::Language::English;
    const QString title = titlePath(m_screenLanguage);
    useTitle(*mvPaneMaster, title);
    useTitle(*mvPaneDetails, title);
}

void frmMain::LanguageChanged()
{
    if (!IsLoaded() || !colStoryboards)
        return;
    // The windows that are loaded and put away were made in the language
    // before: they are made again when next asked for.
    for (platform::Form* f : platform::Forms::loaded())
        if (f != this && f->isHidden() && f->Name() != QLatin1String(frmResources::kName))
            platform::Forms::Unload(*f);
    platform::Forms::get<frmResources>().PaintFaces();
    setCommandFaces();
    nameControls();
    for (GScrollBar* bar : {gsbMaster(), gsbDetails(), gsbCalcVert(), gsbCalcHorz()})
        if (bar)
            bar->NameParts();
    if (ObjTabStrip)
        ObjTabStrip->OnMouseMoveA();
    const QString key = lblCurrentStoryboard();
    setCaption(ElementLayout::ModuleCaption(key.left(2).toLower()));
    // The labels of the calculators come from the template of the language;
    // the figures stay.
    users::RelabelDataFile(*ssObject);
    const QString spoken = titlePath(app::CurrentLanguage());
    const QString english = titlePath(app::Language::English);
    useTitle(*mvLanguageTitle, spoken == english ? QString() : spoken);
    useTitle(*mvSearch, spoken);
    m_showingAgain = true;
    colStoryboards->JumpTo(key);
    m_showingAgain = false;
}

void frmMain::InitData()
{
    // The scroll bars, from the resource window's pictures; the panes'
    // bars scroll their pane, and each pane's own scrolling moves its knob.
    frmResources& res = platform::Forms::get<frmResources>();
    m_gsbMaster->Init(GScrollBar::kVertical, res.imgUpArrowUp, res.imgUpArrowDown,
                      res.imgDownArrowUp, res.imgDownArrowDown, res.imgVertTrack, res.imgThumb,
                      imgMVMasterUp, imgMVMasterDown, imgMVMasterSlider);
    m_gsbDetails->Init(GScrollBar::kVertical, res.imgUpArrowUp, res.imgUpArrowDown,
                       res.imgDownArrowUp, res.imgDownArrowDown, res.imgVertTrack, res.imgThumb,
                       imgMVDetailsUp, imgMVDetailsDown, imgMVDetailsSlider);
    m_gsbCalcVert->Init(GScrollBar::kVertical, res.imgUpArrowUp, res.imgUpArrowDown,
                        res.imgDownArrowUp, res.imgDownArrowDown, res.imgVertTrack, res.imgThumb,
                        imgCalcUp, imgCalcDown, imgSliderCalcVert);
    m_gsbCalcHorz->Init(GScrollBar::kHorizontal, res.imgLeftArrowUp, res.imgLeftArrowDown,
                        res.imgRightArrowUp, res.imgRightArrowDown, res.imgHorzTrack, res.imgThumb,
                        imgCalcLeft, imgCalcRight, imgSliderCalcHorz);
    connectCalculator();
    const auto paneNamed = [this](const char* name) {
        return [this, name] { return m_panes.Item(QString::fromLatin1(name)); };
    };
    m_scrollMaster = std::make_unique<ScrollablePaneOf<MVPane>>(paneNamed("Master"));
    m_scrollDetails = std::make_unique<ScrollablePaneOf<MVPane>>(paneNamed("Details"));
    m_masterScroll = std::make_unique<PaneScrollHandler>(*m_gsbMaster, *m_scrollMaster);
    m_detailsScroll = std::make_unique<PaneScrollHandler>(*m_gsbDetails, *m_scrollDetails);
    m_masterScroll->Connect();
    m_detailsScroll->Connect();
    // Each pane's own scrolling (wheel, keys) moves its knob.
    connect(mvPaneMaster, &platform::HypertextControl::scrolled, m_masterScroll.get(),
            &PaneScrollHandler::PaneScrolled);
    connect(mvPaneDetails, &platform::HypertextControl::scrolled, m_detailsScroll.get(),
            &PaneScrollHandler::PaneScrolled);

    // The user's data workbook (or, after a question, the empty one): the
    // program cannot run without it.
    users::OpenDataFile(*ssObject);

    // The title, in the two panes and the search control: the English one,
    // which every screen may fall back to, then the one of the language
    // spoken for the search and for the screens the home has in it.
    const QString titleFile = titlePath(app::Language::English);
    const QString background = app::strHomePath + QStringLiteral("\\Content\\backgrnd.bmp");
    for (platform::HypertextControl* mv : {mvPaneMaster, mvPaneDetails, mvSearch}) {
        if (mv->setTitleFile(titleFile) == kTitleError) {
            platform::MsgBox(tr("The master content file couldn't be opened. The application "
                                "cannot run without this file and will now end."),
                             0 + 64, QStringLiteral("Varnelle"));
            platform::EndProgram(1);
        }
        mv->setBackgroundBitmap(background);
    }
    if (const QString spoken = titlePath(app::CurrentLanguage()); spoken != titleFile) {
        useTitle(*mvLanguageTitle, spoken);
        // A title of the language that does not open leaves the search to
        // the English one.
        if (mvLanguageTitle->titleHandle() != 0)
            useTitle(*mvSearch, spoken);
        else
            useTitle(*mvLanguageTitle, QString());
    }
    m_panes.Add(QStringLiteral("Master"), mvPaneMaster);
    m_panes.Add(QStringLiteral("Details"), mvPaneDetails);

    const auto report = [](const QString& description) {
        app::ShowMessage(description, 64, QStringLiteral("InitData"));
    };
    if (const int e = platform::Forms::get<frmResources>().layoutError(); e != 0)
        report(tr("The element layout table %1 couldn't be read (error %2).")
                   .arg(app::strHomePath + QLatin1String(frmResources::kLayoutFile))
                   .arg(e));

    setLblCurrentStoryboard(app::strStoryboard.isEmpty() ? kContents : app::strStoryboard);
    // The module of the storyboard about to be shown: with no resume point
    // that is the contents' module, not an empty module.
    QString module = lblCurrentStoryboard().left(2);
    LoadData(module);
    const QString key = lblCurrentStoryboard();
    if (!colStoryboards->JumpTo(key))
        report(tr("There is no storyboard %1 to show.").arg(key));
    if (!app::strBookmark.isEmpty())
        imgBookmark->show();
    // The keyboard starts in the topic (or in the calculator the first
    // screen shows), else at the first button.
    if (!focusWidget())
        (mvPaneMaster->isHidden() ? static_cast<QWidget*>(imgBtnTOC) : mvPaneMaster)->setFocus();
}

void frmMain::Form_Activate()
{
    // The windows shown at the start are looked up, not created: find gives null for one that is
    // not there, and nothing is unloaded.
    for (const char* name : {"frmQuickStart", "frmSplash"})
        if (platform::Form* f = platform::Forms::find(QString::fromLatin1(name)))
            platform::Forms::Unload(*f);
    platform::setScreenMousePointer(0);
    if (m_firstActivation) {
        m_firstActivation = false;
        setCalculatorPalette();
    }
}

void frmMain::setCalculatorPalette()
{
    calculator::setCalculatorPalette(*ssObject);
}

// ------------------------------------------------------------ the model

bool frmMain::Visible() const
{
    return isVisible();
}

void frmMain::LoadData(QString& strModule)
{
    // The collection stays the same object and its contents are replaced, so references to it
    // hold, but a storyboard looked up earlier need not be in it afterwards.
    platform::Forms::get<frmResources>().elementLayout().LoadData(
        strModule, colStoryboards->Storyboards(),
        [this](const QString& caption) { setCaption(caption); });
}

QString frmMain::lblCurrentStoryboard() const
{
    return m_lblCurrentStoryboard->Caption();
}

void frmMain::setLblCurrentStoryboard(const QString& key)
{
    m_lblCurrentStoryboard->setCaption(key);
}

bool frmMain::ControlVisible(MainControl control) const
{
    switch (control) {
    case MainControl::imgRight:
        return shown(imgRight);
    case MainControl::imgLeft:
        return shown(imgLeft);
    case MainControl::imgTab0:
    case MainControl::imgTab1:
    case MainControl::imgTab2:
    case MainControl::imgTab3:
        // Relies on the four tab values standing next to each other in the enumeration: imgTab2
        // less imgTab0 gives index 2. The same sum is used in setControlVisible.
        return shown(imgTab[size_t(int(control) - int(MainControl::imgTab0))]);
    case MainControl::imgBookmark:
        return shown(imgBookmark);
    case MainControl::mvPaneMaster:
        return shown(mvPaneMaster);
    case MainControl::ssObject:
        // The answer is for the view on the screen, not for ssObject, the workbook object that
        // stays in use behind it.
        return shown(ssObjectView);
    case MainControl::chart69:
        return shown(chart69);
    }
    return false;
}

void frmMain::setControlVisible(MainControl control, bool visible)
{
    switch (control) {
    case MainControl::imgRight:
        showControl(imgRight, visible);
        break;
    case MainControl::imgLeft:
        showControl(imgLeft, visible);
        break;
    case MainControl::imgTab0:
    case MainControl::imgTab1:
    case MainControl::imgTab2:
    case MainControl::imgTab3:
        showControl(imgTab[size_t(int(control) - int(MainControl::imgTab0))], visible);
        break;
    case MainControl::imgBookmark:
        showControl(imgBookmark, visible);
        break;
    case MainControl::mvPaneMaster:
        showControl(mvPaneMaster, visible);
        break;
    case MainControl::ssObject:
        showControl(ssObjectView, visible);
        break;
    case MainControl::chart69:
        showControl(chart69, visible);
        break;
    }
}

void frmMain::setBinderEnabled(bool enabled)
{
    frmResources& res = platform::Forms::get<frmResources>();
    imgBtnBinder->setEnabled(enabled);
    imgBtnBinder->setPicture(enabled ? res.imgBinderUp : res.imgBinderDisabled);
}

void frmMain::SelectTab(int index)
{
    // Before Form_Load has made the strip and after Form_Unload has dropped it, the call does
    // nothing.
    if (ObjTabStrip)
        ObjTabStrip->SelectTab(index);
}

void frmMain::setTabPicture(int tab, int picture)
{
    if (tab < 0 || tab >= int(imgTab.size()))
        return;
    // A face that is already there is not painted again.
    const QPixmap face = art::TabFace(picture);
    // Copies of one pixmap share a cacheKey, while two pixmaps drawn alike have different ones.
    // The test therefore saves a repaint only if TabFace hands out the same pixmap again;
    // otherwise the face is just set once more.
    if (imgTab[size_t(tab)]->Picture().cacheKey() != face.cacheKey())
        imgTab[size_t(tab)]->setPicture(face);
}

void frmMain::JumpToStoryboard(const QString& key)
{
    if (colStoryboards)
        colStoryboards->JumpTo(key);
}

void frmMain::setButtonFace(Button button, Face face)
{
    frmResources& res = platform::Forms::get<frmResources>();
    struct Faces
    {
        platform::PictureBox* control;
        const QPixmap *up, *focus, *down;
    };
    const Faces faces[] = {
        {imgBtnTOC, &res.imgTOCUp, &res.imgTOCFocus, &res.imgTOCDown},
        {imgBtnGlossary, &res.imgGlossaryUp, &res.imgGlossaryFocus, &res.imgGlossaryDown},
        {imgBtnOptions, &res.imgOptionsUp, &res.imgOptionsFocus, &res.imgOptionsDown},
        {imgBtnSearch, &res.imgSearchUp, &res.imgSearchFocus, &res.imgSearchDown},
        {imgBtnExit, &res.imgExitUp, &res.imgExitFocus, &res.imgExitDown},
        {imgBtnBinder, &res.imgBinderUp, &res.imgBinderFocus, &res.imgBinderDown},
    };
    // The button's number is the index, so the rows above must stand in the order of the Button
    // enumeration.
    const Faces& f = faces[int(button)];
    // A face that is none of the first three is the disabled one. Only the Binder button has such
    // a picture; for the others the pointer is null and the button keeps the face it has.
    const QPixmap* picture = face == Face::Up           ? f.up
                             : face == Face::Focus      ? f.focus
                             : face == Face::Down       ? f.down
                             : button == Button::Binder ? &res.imgBinderDisabled
                                                        : nullptr;
    // A face that is already there is not painted again.
    if (picture && f.control->Picture().cacheKey() != picture->cacheKey())
        f.control->setPicture(*picture);
}

int frmMain::mouseOverNumber(const QObject* control) const
{
    // The numbers the mouse-over handler works with: 0 is the background, 1 to 4 the tabs, 5 to 10
    // the buttons in the order listed below, and -1 anything else. The third tab gives 3 and the
    // Search button 8.
    if (control == this)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (control == imgTab[size_t(i)])
            return i + 1;
    const QObject* buttons[] = {imgBtnTOC,    imgBtnGlossary, imgBtnOptions,
                                imgBtnSearch, imgBtnExit,     imgBtnBinder};
    for (int i = 0; i < 6; ++i)
        if (control == buttons[i])
            return 5 + i;
    return -1;
}

// ------------------------------------------------------ show and hide

void frmMain::ShowTopic(const QString& strName, int iLeft, int iTop, int iWidth, int iHeight,
                        const QString& strTitle)
{
    if (iLeft == 0 && iTop == 0) {
        keepPaneFocus();
        mvPaneMaster->hide();
        hideScrollBar(true);
    } else {
        // A topic that is not in the title leaves the pane empty rather
        // than showing the one before under the new title.
        m_panes.SetTopic(strName, QStringLiteral("Master"), MVPanes::kContextString);
        if (!showsTopic(*mvPaneMaster, strName))
            mvPaneMaster->clearTopic();
        wholeLinesOnly(QStringLiteral("Master"));
        platform::updateAccessibleHypertext(*mvPaneMaster);
        mvPaneMaster->show();
        // Off the window first, so that the old place is not repainted with
        // the new size.
        mvPaneMaster->setGeometry(iLeft, 1000, iWidth, iHeight);
        mvPaneMaster->move(iLeft, iTop);
        fitScrollBar(*mvPaneMaster, true);
        if (m_refocusPane) {
            m_refocusPane = false;
            mvPaneMaster->setFocus(Qt::OtherFocusReason);
        }
    }
    // A screen in another language than English takes its title from the
    // topic of that language.
    const std::optional<QString> spoken = m_screenLanguage != app::Language::English
                                              ? mvPaneMaster->topicTitle(strName)
                                              : std::nullopt;
    lblTitleBar->setCaption(spoken && !spoken->isEmpty() ? *spoken : strTitle);
}

void frmMain::ShowDetailsTopic(const QString& strName, int iLeft, int iTop, int iWidth, int iHeight)
{
    if (iLeft == 0 && iTop == 0) {
        HideDetailsTopic();
        return;
    }
    // A topic that is not in the title opens no pane (and closes one that
    // shows another).
    m_panes.SetTopic(strName, QStringLiteral("Details"), MVPanes::kContextString);
    if (!showsTopic(*mvPaneDetails, strName)) {
        mvPaneDetails->clearTopic();
        HideDetailsTopic();
        return;
    }
    wholeLinesOnly(QStringLiteral("Details"));
    platform::updateAccessibleHypertext(*mvPaneDetails);
    if (mvPaneDetails->isHidden()) {
        mvPaneDetails->show();
        mvPaneDetails->setGeometry(iLeft, 1000, iWidth, iHeight);
        mvPaneDetails->move(iLeft, iTop);
        mvPaneDetails->raise();
    }
    fitScrollBar(*mvPaneDetails, false);
}

void frmMain::wholeLinesOnly(const QString& pane)
{
    // No line is shown cut at a pane's lower edge. The regions keep the
    // setting, and the scrolling region exists once a topic is shown.
    auto p = m_panes.Item(pane);
    // The lookup gives nothing until InitData has added the pane. A region that already has the
    // setting is left alone, so it is not made again with each topic.
    if (p && p->MV() && !p->MV()->bodyRegion()->hidePartialLines())
        p->setHidePartialLines(true);
}

void frmMain::fitScrollBar(platform::HypertextControl& pane, bool master)
{
    // With a topic longer than the pane, the bar stands one pixel right of
    // the pane, from the top of its scrolling text to its bottom.
    if (PaneScrollHandler* h = master ? m_masterScroll.get() : m_detailsScroll.get())
        h->FitToPane(pane.x(), pane.y(), pane.width(), pane.height(), pane.topOffset());
}

void frmMain::hideScrollBar(bool master)
{
    if (GScrollBar* bar = master ? m_gsbMaster.get() : m_gsbDetails.get())
        bar->setVisible(false);
}

void frmMain::ShowGraphic(int iIndex, const QString& strName, int iLeft, int iTop, int iWidth,
                          int iHeight)
{
    if (iIndex < 0 || iIndex >= int(imgMainGraphic.size()))
        return;
    platform::PictureBox* g = imgMainGraphic[size_t(iIndex)];
    g->setGeometry(iLeft, iTop, iWidth, iHeight);
    // The picture place does not stretch: it takes the bitmap's own size.
    QPixmap bitmap;
    const QString file =
        screenFile(app::strHomePath + QStringLiteral("\\Images\\") + strName);
    const QString host = platform::dos::hostPath(file);
    if (!host.isEmpty() && bitmap.load(host)) {
        g->setPicture(bitmap);
        g->resize(bitmap.deviceIndependentSize().toSize());
        platform::setAccessibleWords(*g, file);
    }
    g->show();
}

void frmMain::HideGraphic()
{
    for (platform::PictureBox* g : imgMainGraphic)
        if (!g->isHidden()) {
            g->hide();
            g->setPicture(QPixmap());
            platform::setAccessibleWords(*g, QString());
        }
}

void frmMain::HideTopic()
{
    if (!mvPaneMaster->isHidden()) {
        keepPaneFocus();
        hideScrollBar(true);
        mvPaneMaster->hide();
    }
    HideDetailsTopic();
}

void frmMain::keepPaneFocus()
{
    // The keyboard was in the topic (on the link that was followed): it
    // goes on in the next screen's topic, if that screen has one.
    if (!mvPaneMaster->hasFocus() || m_refocusPane)
        return;
    m_refocusPane = true;
    if (colStoryboards)
        colStoryboards->AfterJump([this] { m_refocusPane = false; });
}

void frmMain::HideDetailsTopic()
{
    if (!mvPaneDetails->isHidden()) {
        hideScrollBar(false);
        mvPaneDetails->hide();
    }
}

// The storyboard's calculator is shown by frm_main_calculator.cpp; its
// video, sound, tip and example by frm_main_media.cpp.

// ------------------------------------------------------------ navigation

void frmMain::imgRight_Click()
{
    confirmCalculatorEntry();
    // After a jump to a key that is in no module the model is empty:
    // there is no storyboard whose links the arrows could follow.
    if (auto current = colStoryboards->Storyboards(lblCurrentStoryboard()))
        colStoryboards->JumpTo(current->strNextStoryboard);
}

void frmMain::imgLeft_Click()
{
    confirmCalculatorEntry();
    if (auto current = colStoryboards->Storyboards(lblCurrentStoryboard()))
        colStoryboards->JumpTo(current->strPreviousStoryboard);
}

void frmMain::contentsOrGlossary(const QString& key)
{
    confirmCalculatorEntry();
    if (app::bPlaySounds)
        app::PlayButtonSound();
    platform::setScreenMousePointer(kHourglass);
    const QString current = lblCurrentStoryboard();
    if (current != kContents && current != kGlossary) {
        app::strBookmark = current;
        imgBookmark->show();
    }
    colStoryboards->JumpTo(key);
    platform::setScreenMousePointer(0);
}

void frmMain::imgBtnTOC_Click()
{
    contentsOrGlossary(kContents);
}

void frmMain::imgBtnGlossary_Click()
{
    contentsOrGlossary(kGlossary);
}

void frmMain::imgBookmark_Click()
{
    confirmCalculatorEntry();
    colStoryboards->JumpTo(app::strBookmark);
    app::strBookmark.clear();
    imgBookmark->hide();
}

void frmMain::imgTab_Click(int Index)
{
    confirmCalculatorEntry();
    if (app::bPlaySounds) {
        openClickSounds();
        sndTab->setCommand(cmd::kPlay);
    }
    if (ObjTabStrip)
        ObjTabStrip->OnClick(Index);
}

void frmMain::imgBtnSearch_Click()
{
    confirmCalculatorEntry();
    if (app::bPlaySounds) {
        openClickSounds();
        sndButton->setCommand(cmd::kPlay);
    }
    PauseVideo();
    // A pop-up may have left the search control on another title.
    useTitle(*mvSearch, mvLanguageTitle->titleFile().isEmpty() ? titlePath(app::Language::English)
                                                               : mvLanguageTitle->titleFile());
    SearchFromButton(
        m_panes, *mvSearch, [this](const QString& key) { colStoryboards->JumpTo(key); },
        [this] { ResumeVideo(); });
}

void frmMain::imgBtnOptions_Click()
{
    // Save Now writes the workbook as it stands.
    confirmCalculatorEntry();
    users::OptionsHooks hooks;
    hooks.pauseVideo = [this] { PauseVideo(); };
    hooks.buttonSound = [this] {
        openClickSounds();
        sndButton->setCommand(cmd::kPlay);
    };
    hooks.resumeVideo = [this] { ResumeVideo(); };
    hooks.saveProfile = [this] { return users::SaveProfile(lblCurrentStoryboard(), *ssObject); };
    hooks.languageChanged = [this] { LanguageChanged(); };
    users::OptionsFlow(hooks);
    // "Don't Play" silences a reminder that is still speaking.
    if (!app::bPlaySounds)
        HideSound();
}

void frmMain::imgBtnBinder_Click()
{
    // The printout shows the figure.
    confirmCalculatorEntry();
    if (app::bPlaySounds) {
        openClickSounds();
        sndButton->setCommand(cmd::kPlay);
    }
    PauseVideo();
    PrintStoryboard(*this);
}

void frmMain::imgBtnExit_Click()
{
    confirmCalculatorEntry();
    if (app::bPlaySounds) {
        openClickSounds();
        sndButton->setCommand(cmd::kPlay);
    }
    PauseVideo();
    platform::Forms::Unload(*this);
}

// ------------------------------------------------------------- hotspots

void frmMain::mvPaneMaster_HotspotClick(int32_t kind, const char* pData, int16_t& handled)
{
    hotspot(*mvPaneMaster, true, kind, pData, handled);
}

void frmMain::mvPaneDetails_HotspotClick(int32_t kind, const char* pData, int16_t& handled)
{
    hotspot(*mvPaneDetails, false, kind, pData, handled);
}

void frmMain::hotspot(platform::HypertextControl& pane, bool master, int32_t kind,
                      const char* pData, int16_t& handled)
{
    if (kind != 0)
        return;
    confirmCalculatorEntry();
    QString topic, word;
    if (m_panes.ParseStringData(app::PointerToString(pData), topic, word)) {
        word = trimBlanks(word);
        if (word == u"master") {
            if (master)
                colStoryboards->JumpTo(topic);
        } else if (word == u"details") {
            if (master)
                colStoryboards->ShowDetailsTopic(topic);
        } else if (word == u"example") {
            ShowExample(topic);
        } else if (word == u"tips") {
            if (master)
                ShowTipFromTOC(topic);
        } else if (word == u"popup") {
            // Next to the mouse pointer, or to the link the keyboard followed.
            const QPoint at = pane.keyboardHotspotPoint().value_or(platform::GetCursorPos());
            ShowPopup(pane, topic, platform::ScreenToClient(*this, at));
        }
    }
    handled = kTrue;
}

void frmMain::ShowPopup(platform::HypertextControl& pane, const QString& topic, QPoint pointer)
{
    PauseVideo();
    // The pop-up comes from the title of the pane it is asked from.
    useTitle(*mvSearch, pane.titleFile());
    const int32_t address = platform::vaMVConvertContextString(mvSearch->titleHandle(), topic);
    if (address == -1)
        return;
    mvSearch->jumpToAddress(address, 0);
    const int32_t number = mvSearch->topicNumber();
    if (number == 0)
        return;
    mvSearch->resize(640, 480);
    const platform::MVHandle sr = mvSearch->scrollingRegion();
    if (sr == 0)
        return;
    const auto size = int32_t(platform::ptMVGetSize(sr));
    const int w = app::LowWord(size), h = app::HighWord(size);
    int x = pointer.x() - w - 20;
    int y = pointer.y() - h - 20;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    pane.setPopupX(int16_t(x - pane.x()));
    pane.setPopupY(int16_t(y - pane.y()));
    pane.showPopup(number);
}

// ------------------------------------------------------------ keyboard

bool frmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == this && e->type() == QEvent::Paint && m_clickSounds == ClickSounds::Waiting) {
        // A moment after the first paint, once the window's first paints
        // (which come in a few rounds as the storyboard settles) are all on
        // the screen.
        m_clickSounds = ClickSounds::Scheduled;
        QPointer<frmMain> self(this);
        m_clickSoundsTimer = platform::clock().schedule(kClickSoundsAfterMs, [self] {
            if (!self)
                return;
            self->m_clickSoundsTimer = 0;
            if (self->m_clickSounds == ClickSounds::Scheduled && app::bPlaySounds)
                self->openClickSounds();
        });
    }
    if (e->type() == QEvent::MouseMove) {
        // A move over the window counts as the background only where no
        // control lies (a move over a pane or a label comes up to the
        // window too).
        const int number = mouseOverNumber(watched);
        if (number < 0 || !m_mouseMove)
            return false;
        if (number == 0 && childAt(static_cast<QMouseEvent*>(e)->position().toPoint()) != nullptr)
            return false;
        m_mouseMove->OnMouseMove(number);
        return false;
    }
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    // Only the first receiver of a key (the control with the focus, or the
    // window itself): the same event comes by again as it propagates.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return false;
    QWidget* first = QApplication::focusWidget();
    if (first ? w != first : w != this)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Escape acts when it goes up, as the buttons do, so that the question
    // it opens does not take the release for its own answer; a release
    // whose press went to another window (that Escape closed) does nothing.
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && !inCalculatorEntry()) {
        if (e->type() == QEvent::KeyPress) {
            m_escapeDown = !k->isAutoRepeat() || m_escapeDown;
            return true;
        }
        if (k->isAutoRepeat() || !std::exchange(m_escapeDown, false))
            return true;
        return Form_KeyDown(k->key(), k->modifiers());
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    return Form_KeyDown(k->key(), k->modifiers());
}

bool frmMain::Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    switch (KeyCode) {
    case Qt::Key_F2:
    case Qt::Key_F9:
        return true;
    case Qt::Key_Delete:
        // The calculator clears its current cell; in a cell being typed
        // Delete deletes a character.
        if (QApplication::focusWidget() &&
            ssObjectView->isAncestorOf(QApplication::focusWidget()) &&
            QApplication::focusWidget() != ssObjectView)
            return false;
        calculatorDeleteKey();
        return true;
    case Qt::Key_Escape:
        // Escape is Exit, with its question (on its release); in a cell
        // being typed it takes the typing back.
        if (Shift != Qt::NoModifier || inCalculatorEntry())
            return false;
        imgBtnExit_Click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return Shift == Qt::NoModifier && scrollMasterByKey(KeyCode);
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (Shift == Qt::NoModifier)
            return moveAmongTabs(KeyCode == Qt::Key_Right);
        if (Shift != Qt::AltModifier)
            return false;
        // As a click on the arrow, which can be clicked only where it shows.
        if (KeyCode == Qt::Key_Left ? !imgLeft->isHidden() : !imgRight->isHidden()) {
            if (KeyCode == Qt::Key_Left)
                imgLeft_Click();
            else
                imgRight_Click();
        }
        return true;
    default:
        return false;
    }
}

bool frmMain::inCalculatorEntry() const
{
    const QWidget* f = QApplication::focusWidget();
    return f && f != ssObjectView && ssObjectView->isAncestorOf(f);
}

bool frmMain::scrollMasterByKey(int key)
{
    // The keys scroll the topic whichever control has the focus, unless
    // that control scrolls with them itself: the calculator's grid and the
    // Details pane.
    const QWidget* f = QApplication::focusWidget();
    if (f && (f == ssObjectView || ssObjectView->isAncestorOf(f) || f == mvPaneDetails))
        return false;
    const platform::MVHandle sr = mvPaneMaster->scrollingRegion();
    if (mvPaneMaster->isHidden() || sr == 0)
        return false;
    const int16_t code = key == Qt::Key_Up       ? 0
                         : key == Qt::Key_Down   ? 1
                         : key == Qt::Key_PageUp ? 2
                                                 : 3;
    platform::yMVScrollY(sr, code, 0);
    return true;
}

bool frmMain::moveAmongTabs(bool right)
{
    // The tabs are a group: the arrows go round it.
    const auto at = std::find(imgTab.begin(), imgTab.end(), QApplication::focusWidget());
    if (at == imgTab.end())
        return false;
    const int n = int(imgTab.size());
    int i = int(at - imgTab.begin());
    for (int step = 0; step < n; ++step) {
        i = (i + (right ? 1 : n - 1)) % n;
        if (imgTab[std::size_t(i)]->isVisible() && imgTab[std::size_t(i)]->isEnabled()) {
            imgTab[std::size_t(i)]->setFocus(right ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

// ------------------------------------------------- minimise and leave

void frmMain::changeEvent(QEvent* e)
{
    Form::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    if (isMinimized()) {
        // The flag records that minimising stopped the sound. Restoring then starts it again only
        // in that case, and a window that was silent before stays silent. The old state is checked
        // too, so that maximising a normal window starts nothing.
        if (app::bSoundLooping) {
            app::StopBackgroundSound();
            app::bSoundSuspended = true;
        }
    } else if (change->oldState().testFlag(Qt::WindowMinimized) && app::bSoundSuspended) {
        app::PlayBackgroundSound(app::strHomePath + QStringLiteral("\\Audio\\short.wav"));
        app::bSoundSuspended = false;
    }
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // The desktop's close is the Exit button.
    e->ignore();
    // The event was refused first, so Qt does not close the window itself; the unloading does, if
    // the exit question allows it.
    imgBtnExit_Click();
}

void frmMain::Form_QueryUnload(int& cancel, int)
{
    // The question, then the resume point and the workbook when saving is
    // on; a failed save the user does not want to leave behind keeps the
    // window open. A figure still being typed is taken first, so that a
    // notice its rules show comes before the question and is saved with
    // the rest.
    confirmCalculatorEntry();
    if (!users::ExitRule(lblCurrentStoryboard(), *ssObject))
        cancel = 1;
}

void frmMain::Form_Unload(int&)
{
    app::StopBackgroundSound();
    SaveUserSearchHistory(m_panes);
    // Closed whether or not sounds are on now: they may have been on.
    sndTab->setCommand(cmd::kClose);
    sndButton->setCommand(cmd::kClose);
    if (m_clickSoundsTimer) {
        platform::clock().cancel(m_clickSoundsTimer);
        m_clickSoundsTimer = 0;
    }
    m_clickSounds = ClickSounds::Closed;
    HideVideo();
    HideTopic();
    HideDetailsTopic();
    HideCalculator();
    HideGraphic();
    HideSound();
    m_mouseMove.reset();
    ObjTabStrip.reset();
    releaseCalculator();
    m_panes.RemoveAll();
    m_masterScroll.reset();
    m_detailsScroll.reset();
    m_scrollMaster.reset();
    m_scrollDetails.reset();
    m_gsbMaster.reset();
    m_gsbDetails.reset();
    m_gsbCalcVert.reset();
    m_gsbCalcHorz.reset();
    if (colStoryboards) {
        colStoryboards->Storyboards().DeleteAll();
        colStoryboards.reset();
    }
    app::ExitProgram();
}
