// CAlphaLayer: layers of combinable memory contexts.
#include "exbutton/CAlphaLayer.h"

// One entry of the stack: its pixels and how Compose combines them into the target.
struct CAlphaLayer::Layer {
    CADc dc;
    CADc::Mode mode;
    int strength;
};

// Layers are 1 x 1 until SetSize is called.
CAlphaLayer::CAlphaLayer() : m_layers(new std::vector<std::unique_ptr<Layer>>), m_width(1), m_height(1) {}

CAlphaLayer::~CAlphaLayer()
{
    delete m_layers;
}

void CAlphaLayer::SetSize(int width, int height)
{
    Clear();
    m_width = width < 1 ? 1 : width;
    m_height = height < 1 ? 1 : height;
}

// Each layer is held by unique_ptr, so the returned context keeps its address when the vector
// grows; it stays valid until popped, cleared or resized away.
CADc* CAlphaLayer::Push(CADc::Mode mode, int strength)
{
    std::unique_ptr<Layer> layer(new Layer);
    if (!layer->dc.Create(nullptr, m_width, m_height)) return nullptr;
    layer->mode = mode;
    layer->strength = strength;
    m_layers->push_back(std::move(layer));
    return &m_layers->back()->dc;
}

void CAlphaLayer::Pop()
{
    if (!m_layers->empty()) m_layers->pop_back();
}

int CAlphaLayer::GetCount() const
{
    return static_cast<int>(m_layers->size());
}

CADc* CAlphaLayer::GetLayer(int index)
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return &(*m_layers)[index]->dc;
}

int CAlphaLayer::Compose(CADc& target) const
{
    if (target.Width() != m_width || target.Height() != m_height) return -1;
    // Every layer has the stack's size, so each Combine passes its size check; its result is not
    // checked.
    for (auto const& layer : *m_layers) target.Combine(layer->mode, layer->dc, layer->strength);
    return 0;
}

void CAlphaLayer::Clear()
{
    m_layers->clear();
}
