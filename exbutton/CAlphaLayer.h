// CAlphaLayer: a stack of same-sized CADc layers, each with a combination mode and a strength,
// composed in order onto a target.
#pragma once
#include <memory>
#include <vector>
#include "exbutton/CADc.h"

class GLIMMER_API CAlphaLayer
{
public:
    CAlphaLayer();
    virtual ~CAlphaLayer();
    CAlphaLayer(const CAlphaLayer&) = delete;
    CAlphaLayer& operator=(const CAlphaLayer&) = delete;

    // Layers are width x height; changing the size drops every layer.
    virtual void SetSize(int width, int height);
    // A new black layer on top; null when it could not be made.
    virtual CADc* Push(CADc::Mode mode, int strength);
    virtual void Pop();
    virtual int GetCount() const;
    virtual CADc* GetLayer(int index);
    // Combines every layer, bottom first, into the target; -1 when the target's size differs.
    virtual int Compose(CADc& target) const;
    virtual void Clear();

private:
    struct Layer;
    std::vector<std::unique_ptr<Layer>>* m_layers;
    int m_width;
    int m_height;
};
