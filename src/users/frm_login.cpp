#include "users/frm_login.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/focus_mark.h"
#include "users/dialog_art.h"
#include "users/profiles.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The look of the two input fields: bold Verdana on light yellow.
void styleField(QWidget& w)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    w.setFont(font);
    w.setStyleSheet(QStringLiteral(
        "QLineEdit, QComboBox { background: rgb(255,255,192); color: black; "
        "border: 1px solid rgb(16,32,96); padding: 0 3px; }"
        "QLineEdit:disabled, QComboBox:disabled { background: rgb(170,180,200); "
        "color: rgb(80,80,100); }"
        "QComboBox QAbstractItemView { background: rgb(255,255,192); color: black; "
        "selection-background-color: rgb(40,72,160); selection-color: rgb(255,255,192); }"));
}

} // namespace

frmLogin::frmLogin() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedToolWindow);
    setControlBox(false);
    setCaption(tr("Welcome to Varnelle"));
    platform::setAccessibleWindow(*this, true);
    setClientSize(6450, 2760);

    imgBtn = {art::ButtonFace(tr("OK"), false), art::ButtonFace(tr("OK"), true),
              art::ButtonFace(tr("Cancel"), false), art::ButtonFace(tr("Cancel"), true)};
    imgOptions = {art::OptionMark(true), art::OptionMark(false)};

    const QString choices[] = {tr("I have used Varnelle before:"), tr("I'm a new user:")};
    for (int i = 0; i < 2; ++i) {
        auto* pic = new users::DialogPicture(this);
        pic->Move(165, i == 0 ? 210 : 1050, 345, 285);
        pic->setPicture(imgOptions[1]);
        platform::setAccessibleOption(*pic, choices[i]);
        auto* label = new users::DialogLabel(this);
        users::styleDialogText(*label, 9.75, true);
        label->Move(600, i == 0 ? 240 : 1080, i == 0 ? 3375 : 1545, 240);
        label->setCaption(choices[i]);
        users::fitLabelWidth(*label);
        connect(pic, &platform::PictureBox::Click, this, [this, i] { setNewUser(i == 1); });
        connect(label, &users::DialogLabel::Click, this, [this, i] { setNewUser(i == 1); });
        picNewUser[size_t(i)] = pic;
        lblNewUser[size_t(i)] = label;
    }

    Label2 = new platform::Label(this);
    users::styleDialogText(*Label2, 9.75, false);
    Label2->Move(1320, 600, 2265, 240);
    Label2->setCaption(tr("Please select your name:"));
    users::fitLabelWidth(*Label2, Qt::AlignRight);
    cmbUserName = new QComboBox(this);
    cmbUserName->setEditable(false);
    styleField(*cmbUserName);
    platform::placeTwips(*cmbUserName, 3840, 600, 2415, 315);
    cmbUserName->setAccessibleName(Label2->Caption());
    connect(cmbUserName, &QComboBox::activated, this, [this] { UpdateOKState(); });
    connect(cmbUserName, &QComboBox::currentIndexChanged, this, [this] { UpdateOKState(); });

    Label4 = new platform::Label(this);
    users::styleDialogText(*Label4, 9.75, false);
    Label4->Move(1080, 1440, 2520, 240);
    Label4->setCaption(tr("Please enter your first name:"));
    users::fitLabelWidth(*Label4, Qt::AlignRight);
    txtUserName = new QLineEdit(this);
    styleField(*txtUserName);
    platform::placeTwips(*txtUserName, 3840, 1440, 2415, 285);
    txtUserName->setAccessibleName(Label4->Caption());
    connect(txtUserName, &QLineEdit::textChanged, this, [this] { UpdateOKState(); });

    const QString buttons[] = {tr("OK"), tr("Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new users::DialogPicture(this);
        b->Move(i == 0 ? 1080 : 3840, 2040, 1395, 600);
        b->setFaces(imgBtn[size_t(2 * i)], imgBtn[size_t(2 * i + 1)]);
        platform::setAccessibleButton(*b, buttons[i],
                                      i == 0 ? tr("Sign in with this name") : tr("Leave Varnelle"));
        connect(b, &platform::PictureBox::Click, this, [this, i] { ExitDialog(i + 1); });
        picButton[size_t(i)] = b;
    }

    users::forwardDialogKeys(*txtUserName, *this);
    users::forwardDialogKeys(*cmbUserName, *this);
    platform::markFocus(*txtUserName);
    platform::markFocus(*cmbUserName);
    setTabOrder(cmbUserName, picNewUser[1]);
    setTabOrder(picNewUser[1], picNewUser[0]);
    setTabOrder(picNewUser[0], txtUserName);
    setTabOrder(txtUserName, picButton[1]);
    setTabOrder(picButton[1], picButton[0]);
}

void frmLogin::Form_Load()
{
    setPicture(art::BigBlue(QSize(platform::TwipsToPixels(6450), platform::TwipsToPixels(2760))));
    app::CentreWindow(*this);
}

void frmLogin::Form_Unload(int&)
{
    clearPicture();
}

void frmLogin::setNewUser(bool on)
{
    m_newUser = on;
    picNewUser[1]->setPicture(imgOptions[on ? 0 : 1]);
    picNewUser[0]->setPicture(imgOptions[on ? 1 : 0]);
    platform::setAccessibleChecked(*picNewUser[1], on);
    platform::setAccessibleChecked(*picNewUser[0], !on);
    cmbUserName->setEnabled(!on);
    if (!on)
        txtUserName->clear();
    txtUserName->setEnabled(on);
    if (on)
        txtUserName->setFocus();
    else
        cmbUserName->setFocus();
    UpdateOKState();
}

void frmLogin::setUserList(const QString& names)
{
    for (const QString& piece : names.split(u';')) {
        const QString name = piece.trimmed();
        if (name.isEmpty())
            continue;
        // The list sorts itself, without regard to case.
        int at = 0;
        while (at < cmbUserName->count() &&
               cmbUserName->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
            ++at;
        cmbUserName->insertItem(at, name);
    }
    cmbUserName->setCurrentIndex(-1);
}

void frmLogin::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    m_freshShow = true;
}

void frmLogin::Form_Activate()
{
    // A window shown afresh starts clean; coming back from one of its own
    // messages keeps what the user typed.
    if (!m_freshShow)
        return;
    m_freshShow = false;
    txtUserName->clear();
    setNewUser(cmbUserName->count() == 0);
    UpdateOKState();
}

void frmLogin::UpdateOKState()
{
    const bool ok =
        m_newUser ? !txtUserName->text().trimmed().isEmpty() : cmbUserName->currentIndex() >= 0;
    picButton[0]->setEnabled(ok);
}

bool frmLogin::NameCheck()
{
    const QString typed = txtUserName->text().trimmed();
    for (int i = 0; i < cmbUserName->count(); ++i) {
        const QString entry = cmbUserName->itemText(i).trimmed();
        // Also a name whose upper case is a listed one ("Straße" beside
        // STRASSE): both would share one profile.
        if (entry.compare(typed, Qt::CaseInsensitive) != 0 && entry.toUpper() != typed.toUpper())
            continue;
        app::ShowMessage(tr("The name %1 is already in use.").arg(typed) + QChar(10) + QChar(10) +
                             tr("If you have already used Varnelle, please select your name "
                                "from the list box above. If you are a new user, please use "
                                "another name."),
                         0, tr("Name Already Used"));
        return false;
    }
    return true;
}

void frmLogin::ExitDialog(int nAction)
{
    if (m_newUser) {
        if (!NameCheck())
            return;
        // Signing in stores the name in the settings file: one it cannot
        // keep as typed is refused here, before anything is written.
        if (nAction == 1) {
            const QString problem =
                users::NameProblem(txtUserName->text(), app::ReadSetting(QStringLiteral("USERS"),
                                                                         QStringLiteral("Names")));
            if (!problem.isEmpty()) {
                app::ShowMessage(problem, 64, tr("Name Not Accepted"));
                txtUserName->setFocus();
                return;
            }
        }
        m_userName = txtUserName->text();
    } else {
        m_userName = cmbUserName->currentIndex() >= 0 ? cmbUserName->currentText() : QString();
    }
    Action = nAction;
    Hide();
}

void frmLogin::keyReleaseEvent(QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is the OK button, and does nothing while OK cannot be pressed.
        if (picButton[0]->isEnabled())
            ExitDialog(1);
        break;
    case Qt::Key_Escape:
        ExitDialog(2);
        break;
    default:
        Form::keyReleaseEvent(e);
    }
}
