// The program's version, as the banner, the usage line and the game record show it.
#pragma once

#define CORVIDA_VERSION "0.68d"
