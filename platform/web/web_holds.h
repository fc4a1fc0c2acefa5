// Holds on files (flock) in the page, seen by the page's other tabs (web/holds.js).
#pragma once

// Makes the held files' checks compare the files themselves (see StillThere).
void WebHoldsOpen();
