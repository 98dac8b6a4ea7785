// The position set-up dialogue.
#pragma once

void set_up_position();
