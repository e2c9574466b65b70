#include "controls/frm_gr_msg_box.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/message_box.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>

frmGrMsgBox::frmGrMsgBox() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedToolWindow);
    setControlBox(false);
    setClientSize(6510, 2790);
    setPicture(art::BigBlue(QSize(436, 189)));
    platform::setAccessibleWindow(*this, true);

    lblPrompt = new platform::Label(this);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    lblPrompt->setFont(font);
    QPalette pal = lblPrompt->palette();
    pal.setColor(QPalette::WindowText, art::lightYellow());
    lblPrompt->setPalette(pal);
    lblPrompt->Move(240, 120, 6030, 240);
    lblPrompt->setWordWrapAutoSize(true);
    connect(lblPrompt, &platform::Label::Change, this, [this] { lblPrompt_Change(); });

    const QString captions[] = {tr("OK"), tr("Cancel"), tr("Yes"), tr("No")};
    for (int i = 0; i < 8; ++i)
        imgBtn[size_t(i)] = art::ButtonFace(captions[i / 2], i % 2 == 1);
    for (int i = 0; i < 2; ++i) {
        auto* b = new platform::PictureBox(this);
        b->Move(i == 0 ? 1080 : 3840, 2040, 1395, 600);
        b->setCursor(platform::handCursor());
        connect(b, &platform::PictureBox::MouseDown, this, [this, i] { picButton_MouseDown(i); });
        connect(b, &platform::PictureBox::MouseUp, this, [this, i] { picButton_MouseUp(i); });
        connect(b, &platform::PictureBox::Click, this, [this, i] { picButton_Click(i); });
        picButton[size_t(i)] = b;
    }
    picButton[0]->setPicture(imgBtn[0]);
    picButton[1]->setPicture(imgBtn[2]);
    nameButtons();
    lblPrompt->setCaption(tr("Your message here...."));
    app::CentreWindow(*this);
}

void frmGrMsgBox::setMsgText(const QString& text)
{
    lblPrompt->setCaption(text);
}

void frmGrMsgBox::setMsgTitle(const QString& title)
{
    setCaption(title);
}

void frmGrMsgBox::setMsgStyle(const QString& style)
{
    const int n = style.trimmed().toInt();
    m_style = n;
    switch (n & 15) {
    case 1:
        picButton[0]->setVisible(true);
        picButton[0]->setPicture(imgBtn[0]);
        picButton[0]->Tag = QStringLiteral("1");
        picButton[1]->setVisible(true);
        picButton[1]->setPicture(imgBtn[2]);
        picButton[1]->Tag = QStringLiteral("2");
        m_count = 2;
        m_faceBase = 0;
        break;
    case 4:
        picButton[0]->setVisible(true);
        picButton[0]->setPicture(imgBtn[4]);
        picButton[0]->Tag = QStringLiteral("6");
        picButton[1]->setVisible(true);
        picButton[1]->setPicture(imgBtn[6]);
        picButton[1]->Tag = QStringLiteral("7");
        m_count = 2;
        m_faceBase = 4;
        break;
    default:
        picButton[1]->setVisible(false);
        picButton[0]->setVisible(true);
        picButton[0]->setPicture(imgBtn[0]);
        picButton[0]->Tag = QStringLiteral("1");
        m_count = 1;
        m_faceBase = 0;
        break;
    }
    m_default = (n & 768) == 256 && m_count == 2 ? 1 : 0;
    nameButtons();
    ArrangeButtons(m_count);
}

void frmGrMsgBox::nameButtons()
{
    // Screen readers say the word on each face.
    for (platform::PictureBox* b : picButton) {
        const int code = !b->Tag.isEmpty() ? b->Tag.toInt() : b == picButton[1] ? 2 : 1;
        const QString word = code == 2   ? tr("Cancel")
                             : code == 6 ? tr("Yes")
                             : code == 7 ? tr("No")
                                         : tr("OK");
        platform::setAccessibleButton(*b, word, tr("Answer %1").arg(word));
    }
}

void frmGrMsgBox::setVisible(bool visible)
{
    const bool was = isVisible();
    Form::setVisible(visible);
    if (visible && !was && isVisible()) {
        platform::traceMessageBox(lblPrompt->Caption(), m_style, Caption());
        // The keyboard starts on the default button (Tab goes to the other).
        picButton[size_t(m_default)]->setFocus(Qt::OtherFocusReason);
    }
    // A box hidden or unloaded answers nothing more: every message waiting
    // in it returns.
    if (!visible)
        for (QEventLoop* loop : m_covered)
            loop->quit();
}

int frmGrMsgBox::AskOver(const QString& text, int style, const QString& title)
{
    struct Message
    {
        QString text, style, title;
    };
    const Message covered{lblPrompt->Caption(), QString::number(m_style), Caption()};
    setMsgText(text);
    setMsgStyle(QString::number(style));
    setMsgTitle(title);
    platform::traceMessageBox(text, style, title);
    picButton[size_t(m_default)]->setFocus(Qt::OtherFocusReason);

    QPointer<frmGrMsgBox> self(this);
    QEventLoop loop;
    m_covered.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return 0;
    m_covered.erase(std::find(m_covered.begin(), m_covered.end(), &loop));
    const int answer = BtnReturn;
    if (isVisible()) {
        setMsgText(covered.text);
        setMsgStyle(covered.style);
        setMsgTitle(covered.title);
        picButton[size_t(m_default)]->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

void frmGrMsgBox::ArrangeButtons(int nNumButtons)
{
    constexpr double gap = 2370;
    double total = (nNumButtons - 1) * gap;
    for (int i = 0; i < nNumButtons; ++i)
        total += picButton[size_t(i)]->Width();
    // Halves go to the even neighbour.
    double left = std::nearbyint((Width() - total) / 2);
    for (int i = 0; i < nNumButtons; ++i) {
        picButton[size_t(i)]->setLeft(left);
        left += picButton[size_t(i)]->Width() + gap;
    }
}

void frmGrMsgBox::lblPrompt_Change()
{
    // A prompt too tall for the room above the buttons makes the box taller,
    // buttons and all, instead of running off its top edge; the box never
    // shrinks below its usual size.
    constexpr double usualButtonTop = 2040, usualClientHeight = 2790, margin = 120;
    const double buttonTop = std::max(usualButtonTop, lblPrompt->Height() + 350 + 2 * margin);
    if (buttonTop != picButton[0]->Top()) {
        for (platform::PictureBox* b : picButton)
            b->Move(b->Left(), buttonTop, b->Width(), b->Height());
        const double clientHeight = usualClientHeight + (buttonTop - usualButtonTop);
        setClientSize(6510, int(clientHeight));
        const int heightPx = int(std::ceil(clientHeight / 15)) + 3;
        setPicture(art::BigBlue(QSize(436, heightPx)));
        app::CentreWindow(*this);
    }
    lblPrompt->setTop((picButton[0]->Top() - lblPrompt->Height() - 350) / 2);
}

void frmGrMsgBox::picButton_MouseDown(int index)
{
    picButton[size_t(index)]->setPicture(imgBtn[size_t(2 * index + m_faceBase + 1)]);
}

void frmGrMsgBox::picButton_MouseUp(int index)
{
    picButton[size_t(index)]->setPicture(imgBtn[size_t(2 * index + m_faceBase)]);
}

void frmGrMsgBox::picButton_Click(int index)
{
    BtnReturn = picButton[size_t(index)]->Tag.toInt();
    platform::traceAnswer(BtnReturn);
    if (!m_covered.empty())
        m_covered.back()->quit();
    else
        Hide();
}

void frmGrMsgBox::keyPressEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat())
        m_keyDown = e->key();
    Form::keyPressEvent(e);
}

void frmGrMsgBox::Form_CloseButton()
{
    picButton_Click(m_count == 2 ? 1 : 0);
}

void frmGrMsgBox::keyReleaseEvent(QKeyEvent* e)
{
    // Only a key that went down here: the release of the key that opened
    // the box (a press in another window) is no answer.
    if (e->isAutoRepeat() || std::exchange(m_keyDown, 0) != e->key())
        return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        picButton_Click(m_default);
    else if (e->key() == Qt::Key_Escape && m_count == 2)
        picButton_Click(1);
}
