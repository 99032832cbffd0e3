/*
 * Maps an arc position to a fixed fraction, rising from 0.2 to 1.0; a value outside the enum also
 * gives 1.0.
 */
#include "Models/Subplot.h"

namespace quillory {

double progress(ArcPosition position) {
    switch (position) {
        case ArcPosition::setup:
            return 0.2;
        case ArcPosition::development:
            return 0.5;
        case ArcPosition::climax:
            return 0.8;
        case ArcPosition::resolution:
            return 0.95;
        case ArcPosition::complete:
            break;
    }
    return 1.0;
}

}  // namespace quillory
