#include "app/interactive_start.h"

#include "app/frm_quick_start.h"
#include "platform/forms.h"
#include "users/profiles.h"

namespace app {

void InteractiveStart()
{
    // The login window or the single-user profile; a user who leaves it
    // ends the program there.
    users::SignIn();
    platform::Forms::get<frmQuickStart>().Show();
}

} // namespace app
