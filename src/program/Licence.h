// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kestrin {

// What both programs print after their name and version for --version, and what the version
// box says of the licence.
inline constexpr char kCopyrightLine[] = "Copyright (C) 2026 the Kestrin developers";
inline constexpr char kLicenceNotice[] =
    "Copyright (C) 2026 the Kestrin developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later "
    "<https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

} // namespace kestrin
