// The in-memory list of registered extensions that the extension page edits and the INI store fills.
#pragma once
#include "base/CString.h"
#include "base/Vector.h"

class SetDlgModel
{
public:
    // One registered extension with everything the association writes for it.
    struct Node {
        CString ext;      // without the leading dot, case as typed
        CString com;      // open command
        CString icon;     // "path,index"
        CString exp;      // file-type description
        int newFlg = 0;   // Explorer "New" menu: 0 none, 1 empty file, 2 template, 3 command
        CString newTemp;  // template file for mode 2
        CString newCom;   // command for mode 3
    };

    enum { kInitialCapacity = 64 };

    SetDlgModel() : m_nodes(kInitialCapacity) {}
    SetDlgModel(const SetDlgModel&) = delete;
    SetDlgModel& operator=(const SetDlgModel&) = delete;

    // A fresh node (all texts empty, newFlg 0) appended at the end.
    Node* AppendNode() { return m_nodes.AddNew(); }

    int GetNodeCount() const { return m_nodes.GetCount(); }

    // Negative means the last node; an empty slot gets a fresh node.
    Node* GetNode(int index) { return &m_nodes[index]; }

    void RemoveNode(int index) { m_nodes.Remove(index); }

    void ClearNodes() { m_nodes.Clear(); }

    // Lowest index whose ext equals text byte for byte, -1 when none does.
    int FindNode(const char* text)
    {
        if (!text) return -1;
        const int n = m_nodes.GetCount();
        for (int i = 0; i < n; i++) {
            if (m_nodes[i].ext == text) return i;
        }
        return -1;
    }

    Vector<Node>& Nodes() { return m_nodes; }
    const Vector<Node>& Nodes() const { return m_nodes; }

protected:
    Vector<Node> m_nodes;
};
