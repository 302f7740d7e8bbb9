/*
 * Hands control to one static PageHost, whose run_forever never returns.
 */
#include "platform/web/page_host.h"

int main() {
    static platform::web::PageHost host;
    host.run_forever();
}
