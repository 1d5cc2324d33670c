// The "RSS News" page: the news channel, typed in or picked from the news directory. It works on
// FRssUrl, FProxy, FPort and FDirectoryPending; so far the page holds only its caption.
#include "config/Configuration.h"

namespace config {

void TForm2::CreateNewsPage() {}

}  // namespace config
