#pragma once

namespace servidor::jobs {

// Plugs the position re-read, live grid and monthly billing into every executor pass.
void RegistrarJobsPadrao();

} // namespace servidor::jobs
