#include "topics/frm_mv_search.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/focus_mark.h"
#include "topics/mv_search.h"
#include "topics/search_art.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kButtonLeft[] = {120, 1650, 3240};
constexpr int kButtonTop = 3585;
constexpr int kButtonWidth = 1470;
constexpr int kButtonHeight = 645;
constexpr int kResultsLeft = 120;
constexpr int kResultsTop = 1680;
constexpr int kResultsWidth = 1365;
constexpr int kResultsHeight = 195;
const char* const kButtonCaption[] = {QT_TRANSLATE_NOOP("frmMVSearch", "Search"),
                                      QT_TRANSLATE_NOOP("frmMVSearch", "Cancel"),
                                      QT_TRANSLATE_NOOP("frmMVSearch", "Go To")};
const char* const kButtonDescription[] = {
    QT_TRANSLATE_NOOP("frmMVSearch", "Search the guide for the words typed"),
    QT_TRANSLATE_NOOP("frmMVSearch", "Close the search and stay where you are"),
    QT_TRANSLATE_NOOP("frmMVSearch", "Go to the topic chosen in the list")};

QSize pixels(int widthTwips, int heightTwips)
{
    return {widthTwips / platform::kTwipsPerPixel, heightTwips / platform::kTwipsPerPixel};
}

QFont dialogFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

// Sets a label's caption and makes the label as wide as its text, from its
// designed width up to the window's right margin: the fonts that stand in
// for Verdana are wider than it.
void fitLabel(platform::Label* l, const QString& caption, int left, int top, int width, int height)
{
    l->setCaption(caption);
    const int room = frmMVSearch::kClientWidth - 120 - left;
    const int needed = platform::PixelsToTwips(l->fontMetrics().horizontalAdvance(caption) + 2);
    l->Move(left, top, std::clamp(needed, width, std::max(width, room)), height);
}

platform::Label* label(QWidget* parent, const QString& caption, int left, int top, int width,
                       int height)
{
    auto* l = new platform::Label(parent);
    l->setFont(dialogFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, art::lightYellow());
    l->setPalette(pal);
    fitLabel(l, caption, left, top, width, height);
    return l;
}

} // namespace

frmMVSearch::frmMVSearch() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedToolWindow);
    setControlBox(false);
    setCaption(tr("Search Varnelle"));
    setClientSize(kClientWidth, kClientHeight);
    // Back colour &H00800000 under the picture.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0x80));
    setPalette(pal);
    setAutoFillBackground(true);

    lblInstruct =
        label(this, tr("Enter the word or words you wish to search for:"), 120, 120, 4035, 195);
    cmbSearchString = new platform::ComboBox(this);
    cmbSearchString->setFont(dialogFont());
    cmbSearchString->Move(120, 360, 4575, 315);
    cmbSearchString->setAccessibleName(lblInstruct->Caption());
    cmbSearchString->lineEdit()->setAccessibleName(lblInstruct->Caption());
    lblInstruct->setBuddy(cmbSearchString);
    connect(cmbSearchString, &platform::ComboBox::Change, this, [this] { searchButtonState(); });
    connect(cmbSearchString, &platform::ComboBox::Click, this, [this] { searchButtonState(); });

    lblSearchAnd = label(this, tr("Look for any of the above words."), 960, 885, 2835, 195);
    lblSearchOr = label(this, tr("Look for all of the above words."), 960, 1245, 2730, 195);
    for (int k = 0; k < 2; ++k) {
        imgSearchMode[std::size_t(2 * k)] = art::OptionMark(true, pixels(345, 285));
        imgSearchMode[std::size_t(2 * k + 1)] = art::OptionMark(false, pixels(345, 285));
        auto* p = new platform::PictureBox(this);
        p->Move(480, k == 0 ? 840 : 1200, 345, 285);
        platform::setAccessibleOption(*p, (k == 0 ? lblSearchAnd : lblSearchOr)->Caption());
        connect(p, &platform::PictureBox::Click, this, [this, k] { picSearchMode_Click(k); });
        picSearchMode[std::size_t(k)] = p;
    }

    lblResults = label(this, tr("Search Results:"), kResultsLeft, kResultsTop, kResultsWidth,
                       kResultsHeight);
    lstResults = new platform::ListBox(this);
    lstResults->setFont(dialogFont());
    lstResults->Move(120, 1920, 4575, 1590);
    lstResults->setAccessibleName(lblResults->Caption());
    lblResults->setBuddy(lstResults);
    connect(lstResults, &platform::ListBox::Click, this, [this] { goButtonState(); });
    // A line chosen with the keys is chosen as much as one clicked.
    connect(lstResults->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { goButtonState(); });
    connect(lstResults, &platform::ListBox::DblClick, this, [this] { lstResults_DblClick(); });

    const QSize face = pixels(kButtonWidth, kButtonHeight);
    for (int n = 0; n < 3; ++n) {
        const QString caption = tr(kButtonCaption[n]);
        imgBtn[std::size_t(3 * n)] = art::ButtonFace(caption, false, face);
        imgBtn[std::size_t(3 * n + 1)] = art::ButtonFace(caption, true, face);
        imgBtn[std::size_t(3 * n + 2)] = art::DisabledButtonFace(caption, face);
        auto* b = new platform::PictureBox(this);
        b->Move(kButtonLeft[n], kButtonTop, kButtonWidth, kButtonHeight);
        b->setCursor(platform::handCursor());
        b->setPicture(imgBtn[std::size_t(3 * n)]);
        platform::setAccessibleButton(*b, caption, tr(kButtonDescription[n]));
        connect(b, &platform::PictureBox::MouseDown, this, [this, n] { picButton_MouseDown(n); });
        connect(b, &platform::PictureBox::MouseUp, this, [this, n] { picButton_MouseUp(n); });
        connect(b, &platform::PictureBox::Click, this, [this, n] { picButton_Click(n); });
        picButton[std::size_t(n)] = b;
    }

    // Tab goes down the dialog: the words, the two choices, the results,
    // then the buttons from the left.
    const std::array<QWidget*, 7> order = {cmbSearchString, picSearchMode[0], picSearchMode[1],
                                           lstResults,      picButton[0],     picButton[1],
                                           picButton[2]};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    platform::markFocus(*cmbSearchString);
    platform::markFocus(*lstResults);
    cmbSearchString->setFocus();
    // The key preview: every key the dialog's controls receive comes here
    // first.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // After the controls: the picture factories are asked last installed
    // first.
    platform::setAccessibleWindow(*this, true);

    SetSearchMode(false);
    searchButtonState();
    goButtonState();
}

void frmMVSearch::Form_Load()
{
    setPicture(art::BigBlue(pixels(kClientWidth, kClientHeight)));
    app::CentreWindow(*this);
}

void frmMVSearch::Form_Activate()
{
    searchButtonState();
    goButtonState();
}

void frmMVSearch::Init(MVSearch* mvsCaller)
{
    m_caller = mvsCaller;
}

bool frmMVSearch::eventFilter(QObject* watched, QEvent* e)
{
    // Keys of the combo box's open list (a window of its own) are the
    // list's: Enter chooses an entry there and Esc closes the list.
    const auto* w = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::KeyPress && isVisible() && w && w->window() == this) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        int code = 0;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            code = 13;
        else if (key == Qt::Key_Escape)
            code = 27;
        // Enter on a button presses that button; in the results it goes to
        // the line chosen there.
        if (code == 13 && platform::isKeyboardButton(*w) &&
            std::find(picButton.begin(), picButton.end(), w) != picButton.end())
            return Form::eventFilter(watched, e);
        if (code == 13 && (w == lstResults || lstResults->isAncestorOf(w))) {
            GotoSelectedTopic();
            return true;
        }
        if (code) {
            // Taken here, so that it does not travel on to the parents
            // (which would see it again); the controls do nothing with
            // these two keys that the dialog needs.
            Form_KeyPress(code);
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}

void frmMVSearch::Form_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        DoSearch();
    else if (keyAscii == 27)
        CancelDialog();
}

void frmMVSearch::searchButtonState()
{
    SetButtonState(0, !cmbSearchString->Text().trimmed().isEmpty());
}

void frmMVSearch::goButtonState()
{
    SetButtonState(2, lstResults->ListIndex() >= 0);
}

void frmMVSearch::SetButtonState(int n, bool enabled)
{
    m_enabled[std::size_t(n)] = enabled;
    picButton[std::size_t(n)]->setEnabled(enabled);
    picButton[std::size_t(n)]->setPicture(imgBtn[std::size_t(3 * n + (enabled ? 0 : 2))]);
}

void frmMVSearch::SetSearchMode(bool bAND)
{
    m_bAND = bAND;
    picSearchMode[1]->setPicture(imgSearchMode[bAND ? 2 : 3]);
    picSearchMode[0]->setPicture(imgSearchMode[bAND ? 1 : 0]);
    platform::setAccessibleChecked(*picSearchMode[0], !bAND);
    platform::setAccessibleChecked(*picSearchMode[1], bAND);
}

void frmMVSearch::picSearchMode_Click(int)
{
    SetSearchMode(!m_bAND);
}

void frmMVSearch::DoSearch()
{
    const QString text = cmbSearchString->Text().trimmed();
    if (text.isEmpty() || !m_caller)
        return;
    // A text too long is not searched; the results below it are those of
    // the search before, and the reader must not take them for its answer.
    if (text.size() > MVSearch::kMaxSearchLength) {
        app::ShowMessage(tr("This search is %1 characters long; a search can be at most %2 "
                            "characters. Shorten it and search again.")
                             .arg(text.size())
                             .arg(MVSearch::kMaxSearchLength),
                         64, tr("Search Too Long"));
        cmbSearchString->setFocus();
        return;
    }
    // Typed (no entry of the history chosen): it goes into the history.
    const bool bSave = cmbSearchString->ListIndex() == -1;
    platform::setScreenMousePointer(11);
    m_caller->Search(text, bSave, m_bAND, true);
    platform::setScreenMousePointer(0);
}

void frmMVSearch::CancelDialog()
{
    ExitDialog(-1, -1);
}

void frmMVSearch::GotoSelectedTopic()
{
    const int i = lstResults->ListIndex();
    if (i < 0) {
        SetButtonState(2, false);
        return;
    }
    ExitDialog(lstResults->ItemData(i), int16_t(i));
}

void frmMVSearch::lstResults_DblClick()
{
    if (lstResults->ListIndex() >= 0)
        GotoSelectedTopic();
}

void frmMVSearch::ExitDialog(int32_t lJumpID, int16_t nJumpIndex)
{
    GotoTopicID = lJumpID;
    GotoTopicIndex = nJumpIndex;
    Hide();
}

void frmMVSearch::picButton_MouseDown(int index)
{
    picButton[std::size_t(index)]->setPicture(imgBtn[std::size_t(3 * index + 1)]);
}

void frmMVSearch::picButton_MouseUp(int index)
{
    picButton[std::size_t(index)]->setPicture(imgBtn[std::size_t(3 * index)]);
}

void frmMVSearch::picButton_Click(int index)
{
    switch (index) {
    case 0:
        DoSearch();
        break;
    case 1:
        CancelDialog();
        break;
    case 2:
        GotoSelectedTopic();
        break;
    default:
        break;
    }
}

void frmMVSearch::setResultsCaption(const QString& caption)
{
    fitLabel(lblResults, caption, kResultsLeft, kResultsTop, kResultsWidth, kResultsHeight);
    lstResults->setAccessibleName(caption);
}

void frmMVSearch::ClearSearchHits()
{
    lstResults->Clear();
    lstResults->setTopLine(QString());
    goButtonState();
    setResultsCaption(tr("Search Results:"));
}

bool frmMVSearch::LoadSearchHits(int16_t nLastHitIndex, int16_t nHitCount,
                                 const std::vector<QString>& sTopics,
                                 const std::vector<int32_t>& lTopicIDs)
{
    const std::size_t n = std::size_t(std::max<int16_t>(0, nHitCount));
    if (sTopics.size() < n || lTopicIDs.size() < n)
        return false;
    lstResults->Clear();
    lstResults->AddItems(
        std::vector<QString>(sTopics.begin(), sTopics.begin() + std::ptrdiff_t(n)),
        std::vector<int32_t>(lTopicIDs.begin(), lTopicIDs.begin() + std::ptrdiff_t(n)));
    if (nLastHitIndex <= nHitCount)
        lstResults->setListIndex(nLastHitIndex);
    goButtonState();
    if (nHitCount <= 0)
        setResultsCaption(tr("Search Results [No topics found]:"));
    else if (nHitCount == 1)
        setResultsCaption(tr("Search Results [1 topic found]:"));
    else
        setResultsCaption(tr("Search Results [%1 topics found]:").arg(nHitCount));
    return true;
}

void frmMVSearch::ShowCorrections(const QString& sCorrections)
{
    lstResults->setTopLine(sCorrections.isEmpty() ? QString()
                                                  : tr("Showing results for %1").arg(sCorrections));
}

bool frmMVSearch::LoadSearches(const std::vector<QString>& colSearches)
{
    cmbSearchString->Clear();
    for (const QString& s : colSearches)
        cmbSearchString->AddItem(s);
    if (!colSearches.empty()) {
        cmbSearchString->setListIndex(0);
        // Selected, so that typing replaces it.
        cmbSearchString->lineEdit()->selectAll();
    }
    return true;
}
