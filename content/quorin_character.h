// Quorin on the theatre's stage: the rig (body and head state machines sharing one controller,
// the lip sync, the joints that carry props) and his director.
#pragma once

namespace engine {
class Transform;
}

void BuildQuorinCharacter(engine::Transform* parent);
