// tallydesk: the client program. It has no command line; the log-in
// starts when the main window first shows.

#include "client/app/DeskApplication.h"

int main(int argc, char** argv)
{
    TDeskApplication app(argc, argv);
    return DeskApplication::Run(app);
}
