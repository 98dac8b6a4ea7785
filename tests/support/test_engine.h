// A fresh engine for one test or fixture, on the heap: its caches are megabytes.
#pragma once

#include <memory>

#include "book/engine.h"

struct TestEngine {
    std::unique_ptr<Engine> owner = std::make_unique_for_overwrite<Engine>();
    Engine &engine = *owner;
};
