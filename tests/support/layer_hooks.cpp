// Every test program starts as the programs do: with the hooks of the
// layers below the frame registered, and the frame's own where the test
// program links the frame.
#include "panes/panes.h"
#if SHEET_TEST_FRAME_HOOKS
#include "app/app.h"
#endif

namespace {

struct LayerHooks {
    LayerHooks()
    {
        RegisterLayerHooks();
#if SHEET_TEST_FRAME_HOOKS
        RegisterFrameHooks();
#endif
    }
};
const LayerHooks gLayerHooks;

}  // namespace
