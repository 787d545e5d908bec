package org.zelk;

/** Host memory, by native address, Java buffer or array of further pointers. */
public class Pointer extends NativePointerObject
{
    public Pointer()
    {
    }
}
